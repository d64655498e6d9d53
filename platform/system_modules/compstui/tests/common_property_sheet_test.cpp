// The common property sheet library loaded as the drivers' sheets load it, driving a test
// sheet function through the protocol: pages added (empty records refused), the header, the
// sheet, page results reported while the pages go, and DESTROY last.
#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "dialog_template_writer.h"
#include "modal_script.h"
#include "window_driver.h"

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Size of the per-slot arrays in TestSheet and the number of records AddPages offers; a slot index
// is also the page's lParam and its DWLP_USER value, so the callbacks use it to index these arrays
// directly.
constexpr int kSlots = 8;
constexpr int kTabControl = 12320;
constexpr int kApply = 12321;

// Journal of every callback in call order, which the tests match against exact sequences; the
// second test empties it once the sheet is on screen, so only what follows is compared there.
std::vector<std::string> events;

// State shared by SheetFunction, AddPages and PageProc, which get no test context of their own.
// `info` is refreshed on every SheetFunction call so that a page can reach pfnComPropSheet and
// hComPropSheet. `handles` keeps what ADD returned (0 when refused) so that SET_RESULT's handle
// can be mapped back to a slot. `applied` is set by PSN_APPLY and read at WM_DESTROY.
// `refusingPage` names the slot whose PSN_KILLACTIVE answers TRUE; -1 means none.
struct TestSheet {
    PROPSHEETUI_INFO* info = nullptr;
    std::vector<DWORD> pageTemplate;
    std::array<LONG_PTR, kSlots> handles{};
    std::array<bool, kSlots> applied{};
    int refusingPage = -1;
} sheet;

// Journal name of a slot, for example "page3" for slot 3.
std::string Page(int slot) {
    return "page" + std::to_string(slot);
}

// Reads the slot that WM_INITDIALOG stored, so it means something only for page dialogs that have
// received that message.
int SlotOf(HWND page) {
    return static_cast<int>(GetWindowLongPtrW(page, DWLP_USER));
}

// A page of the sheet: it reports its result through the sheet's set-result function when
// it goes after an apply, as the driver's pages do.
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    // At WM_INITDIALOG the property sheet passes the PROPSHEETPAGEW the page was made from; its
    // lParam carries the slot that AddPages set.
    if (message == WM_INITDIALOG) {
        const int slot = static_cast<int>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
        SetWindowLongPtrW(page, DWLP_USER, slot);
        events.push_back(Page(slot) + " WM_INITDIALOG");
        return TRUE;
    }
    const int slot = SlotOf(page);
    // When an applied page goes, it reports result 1 with the handle that ADD returned. The
    // library turns this into SET_RESULT for SheetFunction, and the value ends up in the caller's
    // result.
    if (message == WM_DESTROY) {
        events.push_back(Page(slot) + " WM_DESTROY");
        if (sheet.applied[static_cast<size_t>(slot)])
            sheet.info->pfnComPropSheet(sheet.info->hComPropSheet, CPSFUNC_SET_RESULT,
                                        sheet.handles[static_cast<size_t>(slot)], 1);
        return FALSE;
    }
    if (message != WM_NOTIFY)
        return FALSE;
    // The sheet's notifications to a page arrive as WM_NOTIFY carrying a PSHNOTIFY.
    const auto* notification = reinterpret_cast<const PSHNOTIFY*>(lParam);
    LRESULT answer = 0;
    switch (notification->hdr.code) {
        case PSN_SETACTIVE:
            events.push_back(Page(slot) + " PSN_SETACTIVE");
            break;
        case PSN_KILLACTIVE:
            events.push_back(Page(slot) + " PSN_KILLACTIVE");
            // TRUE keeps the page active, so neither a tab switch nor OK can leave the refusing
            // slot.
            answer = slot == sheet.refusingPage;
            break;
        case PSN_APPLY:
            events.push_back(Page(slot) + " PSN_APPLY");
            sheet.applied[static_cast<size_t>(slot)] = true;
            break;
        case PSN_RESET:
            events.push_back(Page(slot) + " PSN_RESET");
            break;
        // Other notifications are left to the default handling, and DWLP_MSGRESULT is not touched.
        default:
            return FALSE;
    }
    // A dialog procedure hands a notification's answer back through DWLP_MSGRESULT and returns
    // TRUE; the return value alone would not reach the sheet.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, answer);
    return TRUE;
}

// PSPCB_RELEASE comes when a page handle is destroyed, whether or not its dialog was ever made, so
// every accepted slot logs one. Returning nonzero lets PSPCB_CREATE go ahead.
UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEW* page) {
    if (message == PSPCB_RELEASE)
        events.push_back(Page(static_cast<int>(page->lParam)) + " PSPCB_RELEASE");
    return 1;
}

// Six pages in slots 0 to 5, slots 6 and 7 empty, as the driver fills its eight records.
void AddPages(PROPSHEETUI_INFO& info) {
    for (int slot = 0; slot < kSlots; ++slot) {
        PROPSHEETPAGEW record{};
        record.dwSize = sizeof record;
        // Slots 6 and 7 keep a zeroed record apart from its size and lParam. With no template and
        // no dialog procedure, the library's AddPage returns 0 for them.
        if (slot < 6) {
            record.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE | PSP_USECALLBACK;
            // All six pages share the in-memory template built in SetUp; PSP_DLGINDIRECT makes
            // pResource the template.
            record.pResource = AsTemplate(sheet.pageTemplate);
            record.pszTitle = u"Page";
            record.pfnDlgProc = PageProc;
            record.pfnCallback = PageCallback;
        }
        record.lParam = slot;
        // ADD returns the page handle as a LONG_PTR, or 0. It is kept so that a later SET_RESULT's
        // hSetResult can be matched back to a slot.
        sheet.handles[static_cast<size_t>(slot)] = info.pfnComPropSheet(
            info.hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&record), 0);
        events.push_back("add " + Page(slot) +
                         (sheet.handles[static_cast<size_t>(slot)] ? "" : " refused"));
    }
}

LONG CALLBACK SheetFunction(PROPSHEETUI_INFO* info, LPARAM lParam) {
    sheet.info = info;
    switch (info->Reason) {
        case PROPSHEETUI_REASON_INIT:
            events.push_back("INIT");
            EXPECT_EQ(info->cbSize, sizeof(PROPSHEETUI_INFO));
            EXPECT_EQ(info->lParamInit, 77);
            AddPages(*info);
            // The result starts at 0 and changes only through SET_RESULT, which is why a cancelled
            // sheet reports 0.
            info->Result = 0;
            // A positive answer lets the library go on to ask for the header and show the sheet;
            // zero or less would skip the sheet.
            return 1;
        case PROPSHEETUI_REASON_GET_INFO_HEADER: {
            events.push_back("GET_INFO_HEADER");
            auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
            EXPECT_EQ(header->cbSize, sizeof(PROPSHEETUI_INFO_HEADER));
            // PSUIHDRF_PROPTITLE becomes PSH_PROPTITLE, so the caption reads "Test Printer
            // Properties", the title the scripts wait for. PSUIHDRF_USEHICON is not set, so IconID
            // is used as a resource id.
            header->Flags = PSUIHDRF_PROPTITLE;
            header->pTitle = const_cast<LPWSTR>(u"Test Printer");
            header->IconID = 64082;
            return 1;
        }
        case PROPSHEETUI_REASON_SET_RESULT: {
            const auto* result = reinterpret_cast<SETRESULT_INFO*>(lParam);
            int slot = -1;
            // Maps the reported handle back to its slot; if no handle matches, the slot stays -1
            // and the journal shows "page-1".
            for (int i = 0; i < kSlots; ++i) {
                if (sheet.handles[static_cast<size_t>(i)] ==
                    reinterpret_cast<LONG_PTR>(result->hSetResult))
                    slot = i;
            }
            events.push_back("SET_RESULT " + Page(slot) + " " + std::to_string(result->Result));
            // The last report wins; the tests read it back through CommonPropertySheetUIW's DWORD
            // out parameter.
            info->Result = static_cast<ULONG_PTR>(result->Result);
            return 1;
        }
        case PROPSHEETUI_REASON_DESTROY:
            events.push_back("DESTROY");
            return 1;
        default:
            return -1;
    }
}

using CommonPropertySheetFunction = LONG (*)(HWND, PFNPROPSHEETUI, LPARAM, LPDWORD);

// SetUp builds a page template with one control of id 100, which the first test uses to tell page
// dialogs apart from the sheet's other children. It then loads the library by name and looks up
// its export. TearDown frees the library.
class CommonPropertySheet : public ::testing::Test {
protected:
    void SetUp() override {
        DialogSpec page(u"page", DS_SETFONT | WS_CHILD | WS_CAPTION);
        page.units = {0, 0, 220, 150};
        page.controls.push_back(
            {u"#130", u"settings", 100, WS_CHILD | WS_VISIBLE, {7, 7, 120, 17}});
        sheet.pageTemplate = WriteDialogTemplate(page);
        library_ = LoadLibraryW(u"compstui.dll");
        ASSERT_NE(library_, nullptr);
        run_ = reinterpret_cast<CommonPropertySheetFunction>(
            GetProcAddress(library_, "CommonPropertySheetUIW"));
        ASSERT_NE(run_, nullptr);
    }
    void TearDown() override { FreeLibrary(library_); }

    HMODULE library_ = nullptr;
    CommonPropertySheetFunction run_ = nullptr;
};

TEST_F(CommonPropertySheet, SheetRunsThroughEveryReasonInOrder) {
    ModalScript script;
    script.OnDialog(u"Test Printer Properties", [&](HWND dialog) {
        // Six tabs, because the two refused records never became pages.
        EXPECT_EQ(SendMessageW(FindControl(dialog, kTabControl), TCM_GETITEMCOUNT, 0, 0), 6);
        // Only now is page 2's dialog made; pages 1 and 3 to 5 never receive WM_INITDIALOG.
        ClickTab(FindControl(dialog, kTabControl), 2);
        HWND page2 = nullptr;
        for (HWND child = GetWindow(dialog, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetDlgItem(child, 100) && SlotOf(child) == 2)
                page2 = child;
        }
        ASSERT_NE(page2, nullptr);
        // Apply stays disabled until a page sends PSM_CHANGED.
        EXPECT_FALSE(IsEnabled(FindControl(dialog, kApply)));
        SendMessageW(dialog, PSM_CHANGED, reinterpret_cast<WPARAM>(page2), 0);
        EXPECT_TRUE(IsEnabled(FindControl(dialog, kApply)));
        // Apply and then OK each send PSN_APPLY to the two pages that exist (0 and 2), so both are
        // marked applied before they go.
        Click(FindControl(dialog, kApply));
        Click(FindControl(dialog, IDOK));
    });
    // A preset that the call must overwrite.
    DWORD result = 0xFFFF;
    EXPECT_EQ(run_(nullptr, SheetFunction, 77, &result), CPSUI_OK);
    EXPECT_EQ(result, 1u);  // what the last SET_RESULT gave
    const std::vector<std::string> before{
        "INIT",  //
        "add page0",
        "add page1",
        "add page2",
        "add page3",
        "add page4",
        "add page5",
        "add page6 refused",
        "add page7 refused",  //
        "GET_INFO_HEADER",    //
        "page0 WM_INITDIALOG",
        "page0 PSN_SETACTIVE",  // the sheet shown
        "page0 PSN_KILLACTIVE",
        "page2 WM_INITDIALOG",
        "page2 PSN_SETACTIVE",  // switching
        "page2 PSN_KILLACTIVE",
        "page0 PSN_APPLY",
        "page2 PSN_APPLY",  // Apply
        "page2 PSN_KILLACTIVE",
        "page0 PSN_APPLY",
        "page2 PSN_APPLY",  // OK
    };
    // Beyond the fixed prefix: four entries for the two pages going, six releases and DESTROY.
    ASSERT_GE(events.size(), before.size() + 4 + 6 + 1);
    EXPECT_THAT(std::vector<std::string>(events.begin(),
                                         events.begin() + static_cast<ptrdiff_t>(before.size())),
                ElementsAreArray(before));
    // Each page made goes, reporting its result on the way; then every page is released.
    std::vector<std::string> going(events.begin() + static_cast<ptrdiff_t>(before.size()),
                                   events.begin() + static_cast<ptrdiff_t>(before.size()) + 4);
    // These four are accepted in any order; the test pins only that they come right after OK's
    // applies.
    EXPECT_THAT(going, ::testing::UnorderedElementsAre("page0 WM_DESTROY", "SET_RESULT page0 1",
                                                       "page2 WM_DESTROY", "SET_RESULT page2 1"));
    // The releases come in slot order when PropertySheetW ends, including for pages never shown.
    // The library sends DESTROY only after that.
    EXPECT_THAT(std::vector<std::string>(events.end() - 7, events.end()),
                ElementsAre("page0 PSPCB_RELEASE", "page1 PSPCB_RELEASE", "page2 PSPCB_RELEASE",
                            "page3 PSPCB_RELEASE", "page4 PSPCB_RELEASE", "page5 PSPCB_RELEASE",
                            "DESTROY"));
}

TEST_F(CommonPropertySheet, PageRefusingToBeLeftThenCancelAppliesNothing) {
    // Page 0 refuses PSN_KILLACTIVE, so the sheet cannot leave it.
    sheet.refusingPage = 0;
    ModalScript script;
    script.OnDialog(u"Test Printer Properties", [&](HWND dialog) {
        events.clear();
        ClickTab(FindControl(dialog, kTabControl), 1);
        // The tab click was refused, so page 0 is still the current tab.
        EXPECT_EQ(SendMessageW(FindControl(dialog, kTabControl), TCM_GETCURSEL, 0, 0), 0);
        Click(FindControl(dialog, IDOK));  // OK too must leave the page first
        // OK also asked page 0 to let go and was refused, so the sheet is still open.
        EXPECT_TRUE(IsWindow(dialog));
        // Cancel sends PSN_RESET without asking the page to let go.
        Click(FindControl(dialog, IDCANCEL));
    });
    DWORD result = 0xFFFF;
    // PropertySheetW returned 0, which the library reports as CPSUI_CANCEL rather than as a
    // failure.
    EXPECT_EQ(run_(nullptr, SheetFunction, 77, &result), CPSUI_CANCEL);
    // Nothing was applied, so no SET_RESULT came and the 0 set at INIT stands.
    EXPECT_EQ(result, 0u);
    // Page 1 never made its dialog, yet it and pages 2 to 5 are still released before DESTROY.
    EXPECT_THAT(events,
                ElementsAre("page0 PSN_KILLACTIVE", "page0 PSN_KILLACTIVE", "page0 PSN_RESET",
                            "page0 WM_DESTROY", "page0 PSPCB_RELEASE", "page1 PSPCB_RELEASE",
                            "page2 PSPCB_RELEASE", "page3 PSPCB_RELEASE", "page4 PSPCB_RELEASE",
                            "page5 PSPCB_RELEASE", "DESTROY"));
}

}  // namespace
