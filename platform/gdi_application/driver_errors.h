// The last error after a driver's entry point failed: the error the driver set, else ours.
// Callers clear the last error before calling into the driver.
#pragma once

#include <windows.h>

namespace platform::gdi {

inline void KeepDriverErrorOr(DWORD fallback) {
    if (GetLastError() == ERROR_SUCCESS)
        SetLastError(fallback);
}

}  // namespace platform::gdi
