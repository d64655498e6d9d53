// The modules of a process.
#pragma once

#include <windef.h>

// Only the current process (GetCurrentProcess) can be asked. `needed` receives the bytes of the
// whole list; as many handles as fit in `bytes` are written.
BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, LPDWORD needed);
