#include "installed_cvaui.h"

#include <gtest/gtest.h>

#include <winspool.h>

#include "driver_files.h"

HMODULE LoadInstalledCvaui() {
    EXPECT_TRUE(tools::InstallDriverFiles({u"cvaui.dll", u"cvameng.dll", u"cvamusa.dll"}));
    const HMODULE cvaui = LoadLibraryW(kInstalledCvauiPath);
    EXPECT_NE(cvaui, nullptr) << GetLastError();
    return cvaui;
}

tools::PrinterSetup DriverPrinterSetup(const std::u16string& printerName,
                                       const std::u16string& driverName) {
    return {printerName, driverName, u"FILE:", u"cvau.dll", u"cvaui.dll", {}};
}

tools::PrinterSetup CvauiOverFakeDriverSetup() {
    tools::PrinterSetup setup{kCvauiPrinterName, u"Corvanta Baltrem (V2)", u"C:\\card-jobs.prn",
                              u"fake_printer_driver.dll"};
    setup.driverFiles = {u"fake_printer_driver.dll", u"cvaui.dll", u"cvameng.dll", u"cvamusa.dll"};
    setup.attributes = PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS;
    return setup;
}

tools::PrinterSetup PackageDriverSetup() {
    tools::PrinterSetup setup{kCvauiPrinterName, u"Corvanta Baltrem (V2)", u"C:\\card-jobs.prn"};
    setup.attributes = PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS;
    return setup;
}
