// A printer installed in the test's spooler.
#pragma once

#include <string>

// Adds the driver `driverName` and a printer `printerName` on port "FILE:" that uses it, and
// waits until the spooler has initialised the printer (with the driver's printer event when
// the driver's modules are installed: that event waits 10 seconds, so use the virtual clock).
bool InstallTestPrinter(std::u16string printerName, std::u16string driverName);
