// Reading and writing single printer-data values.
#pragma once

#include <optional>
#include <vector>

#include <windows.h>

struct PrinterDataValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

// The value as stored when it holds at most `maxBytes`; nothing when it is missing or longer.
std::optional<PrinterDataValue> ReadPrinterData(HANDLE printer, const WCHAR* name, DWORD maxBytes);
// The value when it is a REG_DWORD of four bytes; nothing otherwise.
std::optional<DWORD> ReadPrinterDword(HANDLE printer, const WCHAR* name);
// The value when it is four bytes long, whatever its type; nothing otherwise.
std::optional<DWORD> ReadPrinterFourBytes(HANDLE printer, const WCHAR* name);

// Write a value; FALSE with the spooler's error as the last error.
BOOL WritePrinterDword(HANDLE printer, const WCHAR* name, DWORD value);
BOOL WritePrinterBinary(HANDLE printer, const WCHAR* name, const void* data, DWORD size);
