#include "card_printer.h"

#include <gtest/gtest.h>

#include "devmode_defaults.h"
#include "driver_files.h"
#include "gdi/page_capture.h"
#include "name_fields.h"

void UseTestClock() {
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
}

void InstallCardPrinter(const std::u16string& printerName, const std::u16string& driverName,
                        const std::u16string& portName, DWORD attributes) {
    ASSERT_TRUE(tools::InstallDriverFiles());
    std::u16string name = driverName;
    std::u16string graphics = u"cvau.dll";
    std::u16string userInterface = u"cvaui.dll";
    DRIVER_INFO_2W driver{
        3, name.data(), nullptr, graphics.data(), userInterface.data(), userInterface.data()};
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver)));
    std::u16string printer = printerName;
    std::u16string port = portName;
    PRINTER_INFO_2W info{};
    info.pPrinterName = printer.data();
    info.pDriverName = name.data();
    info.pPortName = port.data();
    info.Attributes = attributes;
    const HANDLE handle = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(handle, nullptr) << "error " << GetLastError();
    ClosePrinter(handle);
}

HANDLE OpenCardPrinter(const std::u16string& printerName, DWORD access) {
    std::u16string name = printerName;
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    EXPECT_TRUE(OpenPrinterW(name.data(), &printer, &defaults)) << "error " << GetLastError();
    return printer;
}

DriverDevmode CardDevmode(const std::u16string& driverName, const std::u16string& printerName) {
    DriverDevmode devmode{};
    BuildDefaultDevmode(devmode, driverName.c_str());
    CopyWideName32(devmode.dm.dmDeviceName, printerName);
    return devmode;
}

PDEV* PdevOf(HDC hdc) {
    const SURFOBJ* page = platform::gdi::PageSurfaceOf(hdc);
    return page != nullptr ? reinterpret_cast<PDEV*>(page->dhpdev) : nullptr;
}
