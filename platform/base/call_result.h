// The system's way to end a call: FALSE with the thread's last error, or TRUE.
#pragma once

#include "base/win_errors.h"

namespace platform {

inline BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// TRUE for ERROR_SUCCESS, else FALSE with `status` as the last error.
inline BOOL Result(DWORD status) {
    return status == ERROR_SUCCESS ? TRUE : Fail(status);
}

}  // namespace platform
