#include "card_printer.h"

#include <gtest/gtest.h>

#include <platform_test_controls.h>

#include "devmode_defaults.h"
#include "name_fields.h"
#include "test_printer.h"

void UseTestClock() {
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
}

void InstallCardPrinter(const std::u16string& printerName, const std::u16string& driverName,
                        const std::u16string& portName, DWORD attributes) {
    tools::PrinterSetup setup{printerName, driverName, portName};
    setup.attributes = attributes;
    testing_support::InstallTestPrinter(setup);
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
