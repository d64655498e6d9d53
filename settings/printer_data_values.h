// Reading and writing single printer-data values.
#pragma once

#include <optional>

#include <windows.h>

// The value when it is a REG_DWORD of four bytes; nothing otherwise.
std::optional<DWORD> ReadPrinterDword(HANDLE printer, const WCHAR* name);

// Write a value; FALSE with the spooler's error as the last error.
BOOL WritePrinterDword(HANDLE printer, const WCHAR* name, DWORD value);
BOOL WritePrinterBinary(HANDLE printer, const WCHAR* name, const void* data, DWORD size);
