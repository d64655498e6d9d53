#include "printer_info.h"

#include <string>

#include <gtest/gtest.h>

#include <platform_extensions.h>

#include "installed_cvaui.h"
#include "test_printer.h"

namespace {

std::u16string Text(const WCHAR* text) {
    return std::u16string(platform::WideView(text));
}

TEST(PrinterInfo, ReadsThePrinterAndItsDriver) {
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
        DriverPrinterSetup(u"Desk Card Printer", u"Noverra Pro (V2)")));
    std::u16string name = u"Desk Card Printer";
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));

    const InfoBlock<PRINTER_INFO_2W> printerInfo = GetPrinterInfo2(printer);
    const InfoBlock<DRIVER_INFO_2W> driverInfo = GetDriverInfo2(printer);
    ClosePrinter(printer);
    ASSERT_NE(printerInfo, nullptr);
    ASSERT_NE(driverInfo, nullptr);
    EXPECT_EQ(Text(printerInfo->pPrinterName), u"Desk Card Printer");
    EXPECT_EQ(Text(printerInfo->pDriverName), u"Noverra Pro (V2)");
    EXPECT_EQ(Text(driverInfo->pName), u"Noverra Pro (V2)");
}

TEST(PrinterInfo, IsNullWithoutAPrinter) {
    EXPECT_EQ(GetPrinterInfo2(nullptr), nullptr);
    EXPECT_EQ(GetDriverInfo2(nullptr), nullptr);
}

}  // namespace
