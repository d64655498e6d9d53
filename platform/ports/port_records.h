// The entry points that every port monitor here writes alike, for a port record (the handle)
// with a `mutex` and the `timeouts` that SetPortTimeOuts gives it.
#pragma once

#include <mutex>

#include <platform_extensions.h>
#include <windows.h>
#include <winsplp.h>

namespace platform::ports {

template <typename Port>
BOOL WINAPI ClosePortRecord(HANDLE handle) {
    if (handle == nullptr) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    delete static_cast<Port*>(handle);
    return TRUE;
}

template <typename Port>
BOOL WINAPI SetPortRecordTimeOuts(HANDLE handle, LPCOMMTIMEOUTS timeouts, DWORD) {
    auto* port = static_cast<Port*>(handle);
    if (port == nullptr || timeouts == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::lock_guard lock(port->mutex);
    port->timeouts = *timeouts;
    return TRUE;
}

}  // namespace platform::ports
