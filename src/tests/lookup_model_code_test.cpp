#include "lookup_model_code.h"

#include <string>

#include <gtest/gtest.h>

#include <winspool.h>

#include "installed_cvaui.h"
#include "test_printer.h"

namespace {

HANDLE OpenTestPrinter(std::u16string name) {
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
    return printer;
}

TEST(LookupModelCode, IsZeroBeforeAnyLookupAndForAnUnknownFirstName) {
    EXPECT_EQ(LastLookedUpModelCode(), 0);
    EXPECT_EQ(LookupModelCode(nullptr, u"Unknown Printer"), 0);
}

TEST(LookupModelCode, PrefersThePrintersDriverName) {
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
        DriverPrinterSetup(u"Desk Card Printer", u"Noverra Pro (V2)")));
    HANDLE printer = OpenTestPrinter(u"Desk Card Printer");
    EXPECT_EQ(LookupModelCode(printer, u"Corvanta Tarvo (V2)"), 38);
    EXPECT_EQ(LastLookedUpModelCode(), 38);
    ClosePrinter(printer);
}

TEST(LookupModelCode, FallsBackToTheDeviceName) {
    EXPECT_EQ(LookupModelCode(nullptr, u"Corvanta Osprel/Mirel 2e (V2)"), 0);
    EXPECT_EQ(LookupModelCode(nullptr, u"Corvanta Tarvo (V2)"), 57);
}

TEST(LookupModelCode, KeepsThePreviousResultForNamesOutsideTheTable) {
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
        DriverPrinterSetup(u"Office Printer", u"Generic Text Driver")));
    EXPECT_EQ(LookupModelCode(nullptr, u"Corvanta Fessik (V2)"), 9);
    HANDLE printer = OpenTestPrinter(u"Office Printer");
    EXPECT_EQ(LookupModelCode(printer, u"Corvanta Tarvo (V2)"), 9)
        << "the driver name is read, so the device name is not looked at";
    ClosePrinter(printer);
    EXPECT_EQ(LookupModelCode(nullptr, u"corvanta tarvo (v2)"), 9);
    EXPECT_EQ(LastLookedUpModelCode(), 9);
}

}  // namespace
