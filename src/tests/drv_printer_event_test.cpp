// DrvPrinterEvent as the layer's spooler calls it when a printer is added, and through the
// export of the installed cvaui.
#include "drv_printer_event.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>

#include "installed_cvaui.h"
#include "printer_values.h"
#include "test_printer.h"

namespace {

const std::u16string kCardFormName = u"CR80 Card 85.6mm x 54mm";

class PrinterEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
        cvaui_ = LoadInstalledCvaui();
        ASSERT_NE(cvaui_, nullptr);
        event_ = CvauiExport<decltype(DrvPrinterEvent)>(cvaui_, "DrvPrinterEvent");
        ASSERT_NE(event_, nullptr);
    }

    // Installs a printer; the spooler initialises it with the driver's printer event.
    HANDLE InstallPrinter(std::u16string name) {
        testing_support::InstallTestPrinter(DriverPrinterSetup(name, u"Corvanta Baltrem (V2)"));
        return testing_support::OpenTestPrinter(name, PRINTER_ALL_ACCESS);
    }

    std::optional<FORM_INFO_1W> CardForm(HANDLE printer) {
        DWORD needed = 0;
        std::u16string name = kCardFormName;
        GetFormW(printer, name.data(), 1, nullptr, 0, &needed);
        formBlock_.assign(needed, 0);
        if (!GetFormW(printer, name.data(), 1, formBlock_.data(), needed, &needed)) {
            return std::nullopt;
        }
        return *reinterpret_cast<const FORM_INFO_1W*>(formBlock_.data());
    }

    HMODULE cvaui_ = nullptr;
    decltype(DrvPrinterEvent)* event_ = nullptr;
    std::vector<BYTE> formBlock_;
};

TEST_F(PrinterEventTest, InitialisingAddsTheCardFormOnceAndMarksNoFirmwareCheck) {
    HANDLE printer = InstallPrinter(u"Card Printer");
    EXPECT_EQ(ReadDword(printer, u"FWCheckDate"), 0xFFFFu);
    EXPECT_EQ(ReadDword(printer, u"Forms"), 2u);
    const std::optional<FORM_INFO_1W> form = CardForm(printer);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->Flags, static_cast<DWORD>(FORM_PRINTER));
    EXPECT_EQ(form->Size.cx, 85600);
    EXPECT_EQ(form->Size.cy, 54000);
    EXPECT_EQ(form->ImageableArea.left, 0);
    EXPECT_EQ(form->ImageableArea.top, 0);
    EXPECT_EQ(form->ImageableArea.right, 85600);
    EXPECT_EQ(form->ImageableArea.bottom, 54000);

    // Initialised again after "Forms" was set: the form is not added a second time.
    std::u16string formName = kCardFormName;
    ASSERT_TRUE(DeleteFormW(printer, formName.data()));
    WriteDword(printer, u"FWCheckDate", 20240501);
    std::u16string printerName = u"Card Printer";
    const ULONGLONG before = GetTickCount64();
    EXPECT_TRUE(event_(printerName.data(), PRINTER_EVENT_INITIALIZE, 0, 0));
    EXPECT_GE(GetTickCount64() - before, 10000u);
    EXPECT_EQ(ReadDword(printer, u"FWCheckDate"), 0xFFFFu);
    EXPECT_FALSE(CardForm(printer).has_value());
    ClosePrinter(printer);
}

// The event answers TRUE whatever the form step did: here the printer's data cannot be written,
// so "Forms" is not set.
TEST_F(PrinterEventTest, InitialisingAnswersTrueWhenTheFormStepFails) {
    HANDLE printer = InstallPrinter(u"Card Printer");
    std::u16string formName = kCardFormName;
    ASSERT_TRUE(DeleteFormW(printer, formName.data()));
    ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                             u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Card "
                             u"Printer\\PrinterDriverData"),
              ERROR_SUCCESS);
    std::u16string printerName = u"Card Printer";
    EXPECT_TRUE(event_(printerName.data(), PRINTER_EVENT_INITIALIZE, 0, 0));
    EXPECT_FALSE(ReadDword(printer, u"Forms").has_value());
    ClosePrinter(printer);
}

TEST_F(PrinterEventTest, OtherEventsAndUnknownPrintersChangeNothing) {
    HANDLE printer = InstallPrinter(u"Card Printer");
    std::u16string printerName = u"Card Printer";
    std::u16string fwCheckDate = u"FWCheckDate";
    ASSERT_EQ(DeletePrinterDataW(printer, fwCheckDate.data()), static_cast<DWORD>(ERROR_SUCCESS));
    const ULONGLONG before = GetTickCount64();
    for (INT event : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(event);
        EXPECT_TRUE(event_(printerName.data(), event, 0, 0));
    }
    std::u16string unknown = u"No Such Printer";
    EXPECT_TRUE(event_(unknown.data(), PRINTER_EVENT_INITIALIZE, 0, 0));
    EXPECT_EQ(GetTickCount64(), before) << "no wait";
    EXPECT_FALSE(ReadDword(printer, u"FWCheckDate").has_value());
    ClosePrinter(printer);
}

}  // namespace
