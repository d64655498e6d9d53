// Printer-data values of a printer of the test's spooler.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <winspool.h>

struct PrinterValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};
// The value as stored; nothing when the printer has no such value.
std::optional<PrinterValue> ReadPrinterValue(HANDLE printer, std::u16string name);
// A REG_DWORD value; nothing when it is missing or of another type or size.
std::optional<DWORD> ReadDword(HANDLE printer, std::u16string name);
void WriteDword(HANDLE printer, std::u16string name, DWORD value);
void WriteText(HANDLE printer, std::u16string name, const std::u16string& text);
