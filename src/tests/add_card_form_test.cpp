#include "add_card_form.h"

#include <string>

#include <gtest/gtest.h>

#include "installed_cvaui.h"
#include "printer_values.h"
#include "test_printer.h"

namespace {

bool CardFormExists(HANDLE printer) {
    std::u16string name = u"cr80 card 85.6mm x 54mm";
    DWORD needed = 0;
    GetFormW(printer, name.data(), 1, nullptr, 0, &needed);
    return needed > 0;
}

TEST(AddCardForm, AFailedAddIsTriedAgainAndAFormAlreadyThereCounts) {
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
        DriverPrinterSetup(u"Card Printer", u"Corvanta Baltrem (V2)")));
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
        DriverPrinterSetup(u"Second Printer", u"Corvanta Baltrem (V2)")));
    std::u16string name = u"Card Printer";
    PRINTER_DEFAULTSW useOnly{nullptr, nullptr, PRINTER_ACCESS_USE};
    HANDLE user = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &user, &useOnly));
    EXPECT_FALSE(AddCardForm(user));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ClosePrinter(user);

    HANDLE printer = testing_support::OpenTestPrinter(u"Card Printer", PRINTER_ALL_ACCESS);
    EXPECT_FALSE(CardFormExists(printer));
    EXPECT_FALSE(ReadDword(printer, u"Forms").has_value()) << "the add is tried again";
    EXPECT_TRUE(AddCardForm(printer));
    EXPECT_TRUE(CardFormExists(printer));
    EXPECT_EQ(ReadDword(printer, u"Forms"), 2u);
    ClosePrinter(printer);

    HANDLE second = testing_support::OpenTestPrinter(u"Second Printer", PRINTER_ALL_ACCESS);
    EXPECT_TRUE(AddCardForm(second)) << "the form is there already";
    EXPECT_EQ(ReadDword(second, u"Forms"), 2u);
    ClosePrinter(second);
}

}  // namespace
