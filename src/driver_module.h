// This library as a module: its handle and file, kept when it is loaded, and the lock that
// serialises driver upgrades.
#pragma once

#include <windows.h>

// Null until the library is loaded as a module.
HMODULE DriverModule();
// The library's full file path; empty until it is loaded as a module.
const WCHAR* DriverModulePath();

CRITICAL_SECTION& UpgradeLock();
