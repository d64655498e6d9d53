// Module file names.
#pragma once

#include "base/win_types.h"

// The module's file as a Windows path, its ".so" shown as ".dll" (the name it was loaded by);
// a null module is the running program. A name that does not fit is cut to the buffer,
// terminated, and reported with ERROR_INSUFFICIENT_BUFFER and the buffer size.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
