// The system error code for an errno value of a failed file-system call.
#pragma once

#include <windows.h>

namespace platform {

DWORD ErrorFromErrno(int error);

}  // namespace platform
