#include "printer_install.h"

#include <winspool.h>

#include "driver_files.h"
#include "spooler/despooler.h"

namespace tools {

BOOL InstallPrinter(const PrinterSetup& setup) {
    if (!InstallDriverFiles()) return FALSE;
    PrinterSetup copy = setup;  // the spooler's records take non-const strings
    DRIVER_INFO_2W driver{};
    driver.cVersion = 3;
    driver.pName = copy.driverName.data();
    driver.pDriverPath = copy.graphicsModule.data();
    driver.pDataFile = copy.interfaceModule.data();
    driver.pConfigFile = copy.interfaceModule.data();
    if (!AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver))) return FALSE;

    PRINTER_INFO_2W info{};
    info.pPrinterName = copy.printerName.data();
    info.pDriverName = copy.driverName.data();
    info.pPortName = copy.portName.data();
    info.Attributes = copy.attributes;
    HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (handle == nullptr) return FALSE;
    ClosePrinter(handle);
    return TRUE;
}

BOOL InstallPrinter(const std::u16string& printerName, const std::u16string& driverName,
                    const std::u16string& portName) {
    return InstallPrinter(PrinterSetup{printerName, driverName, portName});
}

BOOL WaitForSpooler(const std::u16string& printerName, DWORD timeoutMs) {
    return platform::spooler::WaitForSpoolerIdle(printerName, timeoutMs) ? TRUE : FALSE;
}

}  // namespace tools
