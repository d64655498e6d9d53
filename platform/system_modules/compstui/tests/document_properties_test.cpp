// DocumentPropertiesW and PrinterProperties: the printer's driver user-interface library (the
// fake driver) loaded in this process, its sheets run through the common property sheet
// library.
#include <commctrl.h>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

#include "fake_driver_printer.h"
#include "modal_script.h"
#include "test_printer.h"
#include "window_driver.h"

using namespace testing_support;
using ::testing::ElementsAre;

namespace {

// The same tab control and Apply button ids that the common property sheet tests look for.
constexpr int kTabControl = 12320;
constexpr int kApply = 12321;

// Each test opens the printer that printer_ provides and closes it in TearDown. SheetJournal asks
// printer_ for its journal limited to the sheet, page and driver entry point entries that the
// tests compare.
class DocumentProperties : public ::testing::Test {
protected:
    void SetUp() override { handle_ = OpenTestPrinter(printer_.Name()); }
    void TearDown() override { ClosePrinter(handle_); }

    std::vector<std::string> SheetJournal() const {
        return printer_.JournalOf({"Sheet", "Page", "DrvDocumentPropertySheets"});
    }

    FakeDriverPrinter printer_;
    HANDLE handle_ = nullptr;
    // A mutable copy of the name, because DocumentPropertiesW takes the device name through a
    // non-const pointer.
    std::u16string name_ = kFakeDriverPrinterName;
};

// A mode of 0 only asks for the DEVMODE size. The driver is called with mode=0, and no sheet
// reason follows.
TEST_F(DocumentProperties, SizeQueryAsksTheDriverWithoutASheet) {
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle_, name_.data(), nullptr, nullptr, 0),
              static_cast<LONG>(sizeof(DEVMODEW)));
    EXPECT_THAT(SheetJournal(), ElementsAre("DrvDocumentPropertySheets mode=0"));
}

TEST_F(DocumentProperties, PromptRunsTheDriversSheetAndHandsItsSettingsBackOnOk) {
    // `out` starts zeroed, so a dmSize of 0 afterwards shows that nothing was written to it.
    DEVMODEW in = FakeDriverDevmode(DMORIENT_LANDSCAPE);
    DEVMODEW out{};
    ModalScript script;
    script.OnDialog(u"Card printing Properties", [&](HWND sheet) {
        const HWND tab = FindControl(sheet, kTabControl);
        // The driver's document sheet has two pages.
        EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
        EXPECT_FALSE(IsVisible(FindControl(sheet, kApply)));  // the header asked for no Apply
        ClickTab(tab, 1);
        Click(FindControl(sheet, IDOK));
    });
    // DM_IN_PROMPT shows the driver's sheet, and OK makes the call return IDOK with the output
    // buffer filled.
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle_, name_.data(), &out, &in,
                                  DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    // The orientation passed in comes back, stamped with the printer's name.
    EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(std::u16string(out.dmDeviceName), name_);
    const std::vector<std::string> journal = SheetJournal();
    const std::vector<std::string> shown{"DrvDocumentPropertySheets mode=0",
                                         "Sheet INIT",
                                         "Sheet GET_INFO_HEADER",
                                         "Page Card WM_INITDIALOG",
                                         "Page Card PSN_SETACTIVE",
                                         "Page Card PSN_KILLACTIVE",
                                         "Page Layout WM_INITDIALOG",
                                         "Page Layout PSN_SETACTIVE",
                                         "Page Layout PSN_KILLACTIVE",
                                         "Page Card PSN_APPLY",
                                         "Page Layout PSN_APPLY"};
    // After the shown sequence come four entries for the two pages going (each reporting its
    // result), two releases, and DESTROY.
    ASSERT_EQ(journal.size(), shown.size() + 4 + 2 + 1);
    EXPECT_EQ(std::vector<std::string>(journal.begin(),
                                       journal.begin() + static_cast<ptrdiff_t>(shown.size())),
              shown);
    EXPECT_THAT(
        std::vector<std::string>(journal.end() - 3, journal.end()),
        ElementsAre("Page Card PSPCB_RELEASE", "Page Layout PSPCB_RELEASE", "Sheet DESTROY"));
    // Each applied page reports result 1 once as it goes.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Sheet SET_RESULT 1"), 2);
}

TEST_F(DocumentProperties, CancelLeavesTheOutputAlone) {
    DEVMODEW in = FakeDriverDevmode(DMORIENT_LANDSCAPE);
    DEVMODEW out{};
    ModalScript script;
    script.OnDialog(u"Card printing Properties",
                    [&](HWND sheet) { Click(FindControl(sheet, IDCANCEL)); });
    EXPECT_EQ(DocumentPropertiesW(nullptr, handle_, name_.data(), &out, &in,
                                  DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
              IDCANCEL);
    // Cancel leaves `out` untouched.
    EXPECT_EQ(out.dmSize, 0);
    EXPECT_THAT(SheetJournal(), ::testing::Contains("Page Card PSN_RESET"));
    EXPECT_THAT(SheetJournal(), ::testing::Not(::testing::Contains("Page Card PSN_APPLY")));
}

// PrinterProperties runs the device sheet, whose header leaves Apply visible. With Cancel and
// nothing applied, the sheet journal holds only INIT, GET_INFO_HEADER and DESTROY.
TEST_F(DocumentProperties, PrinterPropertiesRunsTheDeviceSheet) {
    ModalScript script;
    script.OnDialog(u"Card printer Properties", [&](HWND sheet) {
        EXPECT_TRUE(IsVisible(FindControl(sheet, kApply)));
        Click(FindControl(sheet, IDCANCEL));
    });
    EXPECT_TRUE(PrinterProperties(nullptr, handle_));
    EXPECT_THAT(printer_.JournalOf({"Sheet"}),
                ElementsAre("Sheet INIT", "Sheet GET_INFO_HEADER", "Sheet DESTROY"));
}

}  // namespace
