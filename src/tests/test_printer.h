// A printer installed in the test's spooler.
#pragma once

#include <string>

// Adds the driver `driverName` and a printer `printerName` on port "FILE:" that uses it.
bool InstallTestPrinter(std::u16string printerName, std::u16string driverName);
