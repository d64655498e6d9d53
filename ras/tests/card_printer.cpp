#include "card_printer.h"

#include <gtest/gtest.h>

#include "devmode_defaults.h"
#include "gdi/page_capture.h"
#include "name_fields.h"
#include "printer_install.h"

void UseTestClock() {
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
}

void InstallCardPrinter(const std::u16string& printerName, const std::u16string& driverName,
                        const std::u16string& portName, DWORD attributes) {
    tools::PrinterSetup setup{printerName, driverName, portName};
    setup.attributes = attributes;
    ASSERT_TRUE(tools::InstallPrinter(setup)) << "error " << GetLastError();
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
