// Installs the package's driver under a driver name and a printer that uses it, as an
// installer would: for the demo, the sample application and tests.
#pragma once

#include <string>

#include <windows.h>

namespace tools {

// Copies the driver files (InstallDriverFiles), adds the driver (once) and the printer;
// FALSE with the last error when a file cannot be copied or the spooler refuses.
BOOL InstallPrinter(const std::u16string& printerName, const std::u16string& driverName,
                    const std::u16string& portName);

// Waits until the spooler has delivered the printer's driver events and sent its jobs, at
// most `timeoutMs` on the layer's clock; FALSE on time-out. An installer calls it before it ends.
BOOL WaitForSpooler(const std::u16string& printerName, DWORD timeoutMs);

}  // namespace tools
