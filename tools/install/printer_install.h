// Installs the package's driver under a driver name and a printer that uses it, as an
// installer would: for the demo, the sample application and tests.
#pragma once

#include <string>

#include <windows.h>

namespace tools {

// Adds the driver (once) and the printer; FALSE with the last error when the spooler refuses.
BOOL InstallPrinter(const std::u16string& printerName, const std::u16string& driverName,
                    const std::u16string& portName);

}  // namespace tools
