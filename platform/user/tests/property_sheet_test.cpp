// Property sheets: pages made when first shown, the notifications of switching, applying and
// cancelling, pages added and removed while the sheet runs, and the sheet's buttons.
#include <commctrl.h>
#include <prsht.h>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "dialog_template_writer.h"
#include "modal_script.h"
#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;
using ::testing::ElementsAre;

namespace {

// Control IDs of the sheet's tab control and Apply button, looked up with FindControl.
constexpr int kTabControl = 12320;
constexpr int kApply = 12321;

// Shared log of "name:event" entries written by PageProc and PageCallback; tests clear it before
// each step whose order they check.
std::vector<std::string> events;

// Drives a page's answers: refuseLeaving is the answer to PSN_KILLACTIVE, where true keeps the
// sheet on the page, and applyAnswer is returned for PSN_APPLY.
struct PageSpec {
    std::string name;
    bool refuseLeaving = false;
    LRESULT applyAnswer = PSNRET_NOERROR;
};

// Returns the pointer that WM_INITDIALOG stores; before that it is null.
PageSpec* SpecOf(HWND page) {
    return reinterpret_cast<PageSpec*>(GetWindowLongPtrW(page, DWLP_USER));
}

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // For a page, the WM_INITDIALOG lParam points to its PROPSHEETPAGEW, whose own lParam
        // holds the PageSpec set by Record.
        auto* spec = reinterpret_cast<PageSpec*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
        SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(spec));
        events.push_back(spec->name + ":init");
        return TRUE;
    }
    PageSpec* spec = SpecOf(page);
    // Messages that arrive before WM_INITDIALOG find no spec and go to default handling.
    if (!spec)
        return FALSE;
    if (message == WM_DESTROY) {
        events.push_back(spec->name + ":destroy");
        return FALSE;
    }
    if (message != WM_NOTIFY)
        return FALSE;
    const auto* notification = reinterpret_cast<const PSHNOTIFY*>(lParam);
    LRESULT answer = 0;
    switch (notification->hdr.code) {
        case PSN_SETACTIVE:
            events.push_back(spec->name + ":setactive");
            break;
        case PSN_KILLACTIVE:
            events.push_back(spec->name + ":killactive");
            answer = spec->refuseLeaving;
            break;
        case PSN_APPLY:
            // A nonzero lParam in PSN_APPLY marks an apply caused by OK, which the log shows as
            // "(ok)".
            events.push_back(spec->name + ":apply" + (notification->lParam ? "(ok)" : ""));
            answer = spec->applyAnswer;
            break;
        case PSN_RESET:
            events.push_back(spec->name + ":reset");
            break;
        case PSN_HELP:
            events.push_back(spec->name + ":help");
            break;
        default:
            return FALSE;
    }
    // A dialog procedure returns a notification result through DWLP_MSGRESULT, and returning TRUE
    // tells the sheet to read it.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, answer);
    return TRUE;
}

// Logs the page's life cycle by message: addref when the page is added, create before its dialog
// is made, and release for anything else. A nonzero return lets creation go ahead.
UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEW* page) {
    const std::string name = reinterpret_cast<PageSpec*>(page->lParam)->name;
    const char* what = message == PSPCB_ADDREF   ? ":addref"
                       : message == PSPCB_CREATE ? ":create"
                                                 : ":release";
    events.push_back(name + what);
    return 1;
}

class PropertySheets : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder(GetSysColorBrush(COLOR_BTNFACE));
        owner_ = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 600, 500);
        // A disabled child dialog with a caption, as pages need; edit control 100 is how
        // PageWindow recognizes a page.
        DialogSpec page(u"page", DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION);
        page.units = {0, 0, 212, 140};
        page.controls.push_back(
            {u"#129", u"", 100, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, {7, 7, 100, 21}});
        // Every record's pResource points into template_, so it must outlive the sheets run by a
        // test.
        template_ = WriteDialogTemplate(page);
    }

    // PSP_DLGINDIRECT uses the in-memory template, PSP_USETITLE sets the tab text and
    // PSP_USECALLBACK enables PageCallback. The record keeps spec's address, so spec must outlive
    // the sheet.
    PROPSHEETPAGEW Record(PageSpec& spec, const char16_t* title, DWORD flags = 0) {
        PROPSHEETPAGEW record{};
        record.dwSize = sizeof record;
        record.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE | PSP_USECALLBACK | flags;
        record.pResource = AsTemplate(template_);
        record.pszTitle = title;
        record.pfnDlgProc = PageProc;
        record.lParam = reinterpret_cast<LPARAM>(&spec);
        record.pfnCallback = PageCallback;
        return record;
    }

    // PSH_PROPSHEETPAGE makes ppsp an array of records, and PSH_PROPTITLE gives the caption
    // "Settings Properties". PropertySheetW blocks until the sheet closes, so the script must be
    // armed before calling.
    INT_PTR Run(std::vector<PROPSHEETPAGEW>& records, DWORD flags = 0) {
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = PSH_PROPSHEETPAGE | PSH_PROPTITLE | flags;
        header.hwndParent = owner_;
        header.pszCaption = u"Settings";
        header.nPages = static_cast<UINT>(records.size());
        header.ppsp = records.data();
        return PropertySheetW(&header);
    }

    // The current page is the visible child holding the control; hidden pages are skipped.
    static HWND PageWindow(HWND sheet, int controlId = 100) {
        for (HWND child = GetWindow(sheet, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (IsWindowVisible(child) && GetDlgItem(child, controlId))
                return child;
        }
        return nullptr;
    }

    HWND owner_ = nullptr;
    std::vector<DWORD> template_;
    PageSpec a_{"A"}, b_{"B"}, c_{"C"};
};

TEST_F(PropertySheets, PagesAreMadeWhenFirstShownAndApplyReachesEveryMadePage) {
    std::vector<PROPSHEETPAGEW> records{Record(a_, u"Printer"), Record(b_, u"Card front"),
                                        Record(c_, u"Advanced")};
    ModalScript script;
    script.OnDialog(u"Settings Properties", [&](HWND sheet) {
        const HWND tab = FindControl(sheet, kTabControl);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
        for (int id : {IDOK, IDCANCEL, kApply, IDHELP})
            EXPECT_NE(FindControl(sheet, id), nullptr) << id;
        EXPECT_FALSE(IsEnabled(FindControl(sheet, kApply)));
        // Every page is addref'd at start, but only the first is created and activated.
        EXPECT_THAT(events, ElementsAre("A:addref", "B:addref", "C:addref", "A:create", "A:init",
                                        "A:setactive"));
        events.clear();

        ClickTab(FindControl(sheet, kTabControl), 1);
        // The old page is asked to leave before the new page is created.
        EXPECT_THAT(events, ElementsAre("A:killactive", "B:create", "B:init", "B:setactive"));
        events.clear();
        SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(PageWindow(sheet)), 0);
        EXPECT_TRUE(IsEnabled(FindControl(sheet, kApply)));
        Click(FindControl(sheet, kApply));
        // Apply first validates the current page B, then applies every created page in order; C
        // was never created, so it gets no apply, and Apply is disabled afterwards.
        EXPECT_THAT(events, ElementsAre("B:killactive", "A:apply", "B:apply"));
        EXPECT_FALSE(IsEnabled(FindControl(sheet, kApply)));
        events.clear();
        Click(FindControl(sheet, IDOK));
    });
    // The sheet returns 1 when an apply has happened and 0 when none did.
    EXPECT_EQ(Run(records), 1);
    // Eight events: three for validation and apply, two destroys in either order, then three
    // releases in page order, C included although it was never created.
    ASSERT_EQ(events.size(), 8u);
    EXPECT_THAT(std::vector<std::string>(events.begin(), events.begin() + 3),
                ElementsAre("B:killactive", "A:apply(ok)", "B:apply(ok)"));
    EXPECT_THAT(std::vector<std::string>(events.begin() + 3, events.begin() + 5),
                ::testing::UnorderedElementsAre("A:destroy", "B:destroy"));
    EXPECT_THAT(std::vector<std::string>(events.begin() + 5, events.end()),
                ElementsAre("A:release", "B:release", "C:release"));
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(PropertySheets, PageThatRefusesToBeLeftKeepsTheSheetOnItAndStopsOk) {
    a_.refuseLeaving = true;
    std::vector<PROPSHEETPAGEW> records{Record(a_, u"Printer"), Record(b_, u"Card front")};
    ModalScript script;
    script.OnDialog(u"Settings", [&](HWND sheet) {
        events.clear();
        ClickTab(FindControl(sheet, kTabControl), 1);
        EXPECT_EQ(SendMessageW(FindControl(sheet, kTabControl), TCM_GETCURSEL, 0, 0), 0);
        EXPECT_FALSE(SendMessageW(sheet, PSM_SETCURSEL, 1, 0));
        Click(FindControl(sheet, IDOK));
        EXPECT_TRUE(IsWindow(sheet));  // still open
        // A refuses each time, so the tab click, PSM_SETCURSEL and OK each log one killactive
        // while the selection stays at 0.
        EXPECT_THAT(events, ElementsAre("A:killactive", "A:killactive", "A:killactive"));
        events.clear();
        Click(FindControl(sheet, IDCANCEL));
    });
    EXPECT_EQ(Run(records), 0);  // nothing was ever applied
    // Cancel resets and destroys only A, the one page ever created; both pages are still released.
    EXPECT_THAT(events, ElementsAre("A:reset", "A:destroy", "A:release", "B:release"));
}

TEST_F(PropertySheets, CancelAfterAnApplyResetsAndStillReportsTheApply) {
    std::vector<PROPSHEETPAGEW> records{Record(a_, u"Printer")};
    ModalScript script;
    script.OnDialog(u"Settings", [&](HWND sheet) {
        SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(PageWindow(sheet)), 0);
        // PSM_UNCHANGED after PSM_CHANGED disables Apply again.
        SendMessageW(sheet, PSM_UNCHANGED, reinterpret_cast<WPARAM>(PageWindow(sheet)), 0);
        EXPECT_FALSE(IsEnabled(FindControl(sheet, kApply)));
        SendMessageW(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(PageWindow(sheet)), 0);
        Click(FindControl(sheet, kApply));
        events.clear();
        // Escape acts as Cancel; the sheet still returns 1 because Apply ran before it.
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(Run(records), 1);
    EXPECT_THAT(events, ElementsAre("A:reset", "A:destroy", "A:release"));
}

TEST_F(PropertySheets, PagesAddedAndRemovedWhileTheSheetRuns) {
    std::vector<PROPSHEETPAGEW> records{Record(a_, u"Printer")};
    const PROPSHEETPAGEW extra = Record(b_, u"Tools");
    ModalScript script;
    script.OnDialog(u"Settings", [&](HWND sheet) {
        const HWND tab = FindControl(sheet, kTabControl);
        // The page is made while the sheet runs; extra is captured by reference and must outlive
        // it.
        const HPROPSHEETPAGE added = CreatePropertySheetPageW(&extra);
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(SendMessageW(sheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(added)));
        EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
        WCHAR text[32] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 32;
        SendMessageW(tab, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::u16string(text), u"Tools");
        // Index 0 is passed together with the handle, and the selection becomes 1, so the handle
        // decides.
        EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 0, reinterpret_cast<LPARAM>(added)));
        EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
        events.clear();
        SendMessageW(sheet, PSM_REMOVEPAGE, 0, reinterpret_cast<LPARAM>(added));
        EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 1);
        EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
        // Removing the current page activates A before B is destroyed and released, so B does not
        // appear again when the sheet ends.
        EXPECT_THAT(events, ElementsAre("A:setactive", "B:destroy", "B:release"));
        events.clear();
        Click(FindControl(sheet, IDOK));
    });
    EXPECT_EQ(Run(records), 1);
    EXPECT_THAT(events, ElementsAre("A:killactive", "A:apply(ok)", "A:destroy", "A:release"));
}

TEST_F(PropertySheets, NoApplyNowHidesApplyAndMovesTheOtherButtonsRight) {
    struct Placed {
        RECT ok, cancel, apply;
        bool applyVisible;
    };
    // Runs a sheet with the given flags, records the button rectangles relative to the sheet, then
    // cancels.
    auto placement = [&](DWORD flags) {
        std::vector<PROPSHEETPAGEW> records{Record(a_, u"Printer")};
        Placed placed{};
        ModalScript script;
        script.OnDialog(u"Settings", [&](HWND sheet) {
            placed = {RectOf(FindControl(sheet, IDOK), sheet),
                      RectOf(FindControl(sheet, IDCANCEL), sheet),
                      RectOf(FindControl(sheet, kApply), sheet),
                      IsVisible(FindControl(sheet, kApply))};
            EXPECT_FALSE(IsVisible(FindControl(sheet, IDHELP)));  // no page has help
            Click(FindControl(sheet, IDCANCEL));
        });
        Run(records, flags);
        return placed;
    };
    const Placed full = placement(0);
    const Placed noApply = placement(PSH_NOAPPLYNOW);
    EXPECT_TRUE(full.applyVisible);
    EXPECT_FALSE(noApply.applyVisible);
    // Without Apply, Cancel takes Apply's place and OK takes Cancel's.
    EXPECT_EQ(noApply.cancel, full.apply);
    EXPECT_EQ(noApply.ok, full.cancel);
    EXPECT_LT(full.ok.right, full.cancel.left);
}

TEST_F(PropertySheets, HelpGoesToTheCurrentPageThatHasIt) {
    // Only A has PSP_HASHELP, so Help is enabled on A and disabled after switching to B.
    std::vector<PROPSHEETPAGEW> records{Record(a_, u"Printer", PSP_HASHELP), Record(b_, u"About")};
    ModalScript script;
    script.OnDialog(u"Settings", [&](HWND sheet) {
        const HWND help = FindControl(sheet, IDHELP);
        EXPECT_TRUE(IsVisible(help));
        EXPECT_TRUE(IsEnabled(help));
        events.clear();
        Click(help);
        EXPECT_THAT(events, ElementsAre("A:help"));
        ClickTab(FindControl(sheet, kTabControl), 1);
        EXPECT_FALSE(IsEnabled(help));
        Click(FindControl(sheet, IDCANCEL));
    });
    Run(records);
}

TEST_F(PropertySheets, BadRecordsAndHandlesAreRefused) {
    PROPSHEETPAGEW tooSmall = Record(a_, u"Printer");
    // A dwSize of 20 is refused with ERROR_INVALID_PARAMETER.
    tooSmall.dwSize = 20;
    EXPECT_EQ(CreatePropertySheetPageW(&tooSmall), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    const PROPSHEETPAGEW good = Record(a_, u"Printer");
    const HPROPSHEETPAGE page = CreatePropertySheetPageW(&good);
    EXPECT_TRUE(DestroyPropertySheetPage(page));
    // A page handle can be destroyed once; the log shows one addref at creation and one release at
    // destruction.
    EXPECT_FALSE(DestroyPropertySheetPage(page));  // released once only
    EXPECT_THAT(events, ElementsAre("A:addref", "A:release"));
    PROPSHEETHEADERW header{};
    header.dwSize = 12;
    // A header with dwSize 12 makes PropertySheetW return -1.
    EXPECT_EQ(PropertySheetW(&header), -1);
}

}  // namespace
