// Ends a failing call: FALSE with the thread's last error.
#pragma once

#include "windows.h"

inline BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}
