// The spooler's DEVMODE conversion entry of the user-interface library.
#pragma once

#include <winspool.h>

constexpr DWORD kConvertDevmode = 1;
constexpr DWORD kConvertDevmodeTo351 = 2;
constexpr DWORD kDriverDefaultDevmode = 4;

// Converts `in` into `out` (mode 1), into the 3.51 layout (mode 2), or writes the printer
// driver's default DEVMODE (mode 4). *size holds the size of `out` and receives the size
// needed or written.
DLLEXPORT BOOL DrvConvertDevMode(LPWSTR printerName, PDEVMODEW in, PDEVMODEW out, PLONG size,
                                 DWORD mode);
