// Printing the sample card as an application does: a printer DC with the driver's default
// DEVMODE, one document of one page.
#pragma once

#include <string>

#include <windows.h>

// Prints the sample card on the printer; the document goes to `outputFile` when it is not
// empty. The job id, or 0 with the last error when a step fails.
DWORD PrintSampleCard(const std::u16string& printerName, const std::u16string& outputFile);
