// Printer data as the graphics library reads it: always through the PDEV's own printer, the
// handle the spooler gave DrvEnablePDEV, never by opening a printer by a name.
#pragma once

#include <optional>

#include "pdev.h"
#include "printer_data_values.h"

enum PrinterValueId : DWORD {
    kValueModel = 1,
    kValueColourLength = 3,
    kValueResinLength = 4,
    kValueDebug = 7,
    kValuePausing = 8,
    kValuePollingDisabled = 9,
    kValueCount05 = 10,
    kValueDensity = 11,
    kValueFilmManufacturer = 15,
};

// A value of the PDEV's printer as stored, when it holds at most `maxBytes`.
std::optional<PrinterDataValue> ReadPdevPrinterData(const PDEV& pdev, const WCHAR* name,
                                                    DWORD maxBytes);
// A REG_DWORD value of four bytes of the PDEV's printer.
std::optional<DWORD> ReadPdevPrinterDword(const PDEV& pdev, const WCHAR* name);

// The DWORD value of the id; 0 for another id, or a value that is missing or not a 4-byte
// REG_DWORD.
DWORD ReadPrinterValue(const PDEV& pdev, DWORD valueId);
