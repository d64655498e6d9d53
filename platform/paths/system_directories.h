// The system's own directories, as Windows paths.
#pragma once

#include "base/win_types.h"

// "C:\Windows\system32"; the characters copied, or the size needed when `size` is too small.
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
