// DWORD printer-data values that the language monitor leaves for the driver.
#pragma once

#include "pdev.h"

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

// The value of the printer named by the DEVMODE's device name (at most 31 characters); 0 for
// another id, a printer that does not open, or a value that is missing or not a 4-byte
// REG_DWORD.
DWORD ReadPrinterValue(const PDEV& pdev, DWORD valueId);
