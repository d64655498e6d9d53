#include "base/waitable.h"

#include "base/kernel_handles.h"

namespace platform {
namespace {

bool CloseWaitable(HANDLE handle) {
    return Waitables().Remove(handle) != nullptr;
}

[[maybe_unused]] const bool registered = RegisterHandleKind(&CloseWaitable);

}  // namespace

// Never destroyed: threads that outlive main may still close or wait on handles.
HandleTable<Waitable>& Waitables() {
    static auto* table = new HandleTable<Waitable>;
    return *table;
}

}  // namespace platform
