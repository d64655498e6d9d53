#include "base/handle_table.h"

#include <atomic>

namespace platform {

HANDLE NewHandleValue() {
    static std::atomic<ULONG_PTR> next{0x1000};
    return reinterpret_cast<HANDLE>(next.fetch_add(4));
}

}  // namespace platform
