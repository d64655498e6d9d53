// The model code of the printer a sheet works on.
#pragma once

#include <windows.h>

// The model of the printer's driver name (the DEVMODE's dmDeviceName, at most 32
// characters, when the driver cannot be read). A name outside the table keeps the result
// of the previous lookup, which the process keeps for the language loader.
SHORT LookupModelCode(HANDLE printer, const WCHAR* deviceName);

// The process's last lookup result; 0 before any lookup.
SHORT LastLookedUpModelCode();
