#include "printer_install.h"

#include <platform_extensions.h>
#include <winspool.h>

namespace tools {

BOOL InstallPrinter(const PrinterSetup& setup) {
    if (!InstallDriverFiles(setup.driverFiles))
        return FALSE;
    PrinterSetup copy = setup;  // the spooler's records take non-const strings
    DRIVER_INFO_2W driver{};
    driver.cVersion = 3;
    driver.pName = copy.driverName.data();
    driver.pDriverPath = copy.graphicsModule.data();
    driver.pDataFile = copy.interfaceModule.data();
    driver.pConfigFile = copy.interfaceModule.data();
    if (!AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver)))
        return FALSE;

    PRINTER_INFO_2W info{};
    info.pPrinterName = copy.printerName.data();
    info.pDriverName = copy.driverName.data();
    info.pPortName = copy.portName.data();
    info.Attributes = copy.attributes;
    HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (handle == nullptr)
        return FALSE;
    ClosePrinter(handle);
    return TRUE;
}

BOOL WaitForSpooler(const std::u16string& printerName, DWORD timeoutMs) {
    return platform::spooler::WaitForSpoolerIdle(printerName, timeoutMs) ? TRUE : FALSE;
}

}  // namespace tools
