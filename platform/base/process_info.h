// The running program.
#pragma once

#include <string>

#include "base/win_types.h"

// A pseudo handle that stands for the calling process.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

namespace platform {

// The running program's file as a Windows path (see paths/path_map.h).
std::u16string ProgramFilePath();

}  // namespace platform
