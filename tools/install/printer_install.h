// Installs the package's driver under a driver name and a printer that uses it, as an
// installer would: for the demo, the sample application and tests.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "driver_files.h"

namespace tools {

// A printer and the driver it uses: by default the package's graphics and user-interface
// libraries under the driver's name, with the package's driver files.
struct PrinterSetup {
    std::u16string printerName;
    std::u16string driverName;
    std::u16string portName;
    std::u16string graphicsModule = u"cvau.dll";
    std::u16string interfaceModule = u"cvaui.dll";
    // The built modules copied into the driver directory (see InstallDriverFiles).
    std::vector<std::u16string> driverFiles = PackageDriverFiles();
    DWORD attributes = 0;
    // The driver's language monitor ("CVAMON") and its module, which the driver files must hold;
    // none when the name is empty. Installed when no monitor of that name is.
    std::u16string monitorName{};
    std::u16string monitorModule{};
};

// Copies the driver files, adds the language monitor, the driver and the printer; FALSE with the
// last error when a file cannot be copied or the spooler refuses.
BOOL InstallPrinter(const PrinterSetup& setup);

// Waits until the spooler has delivered the printer's driver events and sent its jobs, at
// most `timeoutMs` on the layer's clock; FALSE on time-out. An installer calls it before it ends.
BOOL WaitForSpooler(const std::u16string& printerName, DWORD timeoutMs);

}  // namespace tools
