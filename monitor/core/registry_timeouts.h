// The monitor's three time-outs under its registry key, created with 2000 ms when missing.
#pragma once

#include <windows.h>

namespace monitor {

// Opens or creates HKEY_LOCAL_MACHINE\<path> and reads "EOJTimeout", "ErrorWaitTime" and
// "IdleWaitTime" into MonitorTimeouts(); the first registry error, or 0.
LSTATUS ReadRegistryTimeouts(LPCWSTR path);

}  // namespace monitor
