#include "printer_install.h"

#include <winspool.h>

#include "driver_files.h"
#include "spooler/despooler.h"

namespace tools {

BOOL InstallPrinter(const std::u16string& printerName, const std::u16string& driverName,
                    const std::u16string& portName) {
    if (!InstallDriverFiles()) return FALSE;
    std::u16string name = driverName;
    std::u16string graphics = u"cvau.dll";
    std::u16string userInterface = u"cvaui.dll";
    DRIVER_INFO_2W driver{};
    driver.cVersion = 3;
    driver.pName = name.data();
    driver.pDriverPath = graphics.data();
    driver.pDataFile = userInterface.data();
    driver.pConfigFile = userInterface.data();
    if (!AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver))) return FALSE;

    std::u16string printer = printerName;
    std::u16string port = portName;
    PRINTER_INFO_2W info{};
    info.pPrinterName = printer.data();
    info.pDriverName = name.data();
    info.pPortName = port.data();
    HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (handle == nullptr) return FALSE;
    ClosePrinter(handle);
    return TRUE;
}

BOOL WaitForSpooler(const std::u16string& printerName, DWORD timeoutMs) {
    return platform::spooler::WaitForSpoolerIdle(printerName, timeoutMs) ? TRUE : FALSE;
}

}  // namespace tools
