#include "base/handle_table.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<ULONG_PTR> nextValue{0x1000};

}  // namespace

HANDLE NewHandleValue() {
    return reinterpret_cast<HANDLE>(nextValue.fetch_add(4));
}

void StartHandleValuesAt(ULONG_PTR base) {
    nextValue = base;
}

}  // namespace platform
