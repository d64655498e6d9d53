#include "test_printer.h"

#include "spooler/engine_activity.h"
#include "winspool.h"

bool InstallTestPrinter(std::u16string printerName, std::u16string driverName) {
    std::u16string graphicsLibrary = u"cvau.dll";
    std::u16string interfaceLibrary = u"cvaui.dll";
    std::u16string port = u"FILE:";
    DRIVER_INFO_2W driver{3,
                          driverName.data(),
                          nullptr,
                          graphicsLibrary.data(),
                          interfaceLibrary.data(),
                          interfaceLibrary.data()};
    if (!AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver))) {
        return false;
    }
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = printerName.data();
    printer.pPortName = port.data();
    printer.pDriverName = driverName.data();
    HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
    return handle != nullptr && ClosePrinter(handle) &&
           platform::spooler::WaitForEngine([] { return true; }, 60000);
}
