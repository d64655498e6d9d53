#include "printer_install.h"

#include <platform_extensions.h>
#include <winspool.h>

namespace tools {

namespace {

BOOL InstallMonitor(PrinterSetup& setup) {
    MONITOR_INFO_2W monitor{setup.monitorName.data(), nullptr, setup.monitorModule.data()};
    if (AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)))
        return TRUE;
    return GetLastError() == ERROR_PRINT_MONITOR_ALREADY_INSTALLED;
}

}  // namespace

BOOL InstallPrinter(const PrinterSetup& setup) {
    if (!InstallDriverFiles(setup.driverFiles))
        return FALSE;
    PrinterSetup copy = setup;  // the spooler's records take non-const strings
    if (!copy.monitorName.empty() && !InstallMonitor(copy))
        return FALSE;
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = copy.driverName.data();
    driver.pDriverPath = copy.graphicsModule.data();
    driver.pDataFile = copy.interfaceModule.data();
    driver.pConfigFile = copy.interfaceModule.data();
    driver.pMonitorName = copy.monitorName.empty() ? nullptr : copy.monitorName.data();
    if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)))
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
