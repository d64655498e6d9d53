// The system error code for an errno value of a failed file-system call.
#pragma once

#include "base/win_types.h"

namespace platform {

DWORD ErrorFromErrno(int error);

}  // namespace platform
