// A printer of the layer's spooler opened with all access, and its printer-data values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windows.h"
#include "winspool.h"

// Opens the printer with all access; null (with a test failure) when it does not open.
HANDLE OpenPrinterForAll(std::u16string printerName);

struct PrinterValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};
// The value as stored; nothing when the printer has no such value.
std::optional<PrinterValue> ReadPrinterValue(HANDLE printer, std::u16string name);
// A REG_DWORD value; nothing when it is missing or of another type or size.
std::optional<DWORD> ReadDword(HANDLE printer, std::u16string name);
void WriteDword(HANDLE printer, std::u16string name, DWORD value);
