// Module file names.
#pragma once

#include "base/win_types.h"

// With a null module: the running program's file, as a Windows path.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
