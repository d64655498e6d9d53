// The tab control: items, selection by the program and by the user, and its painting.
#include <commctrl.h>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;

namespace {

constexpr int kTabsId = 12400;

// Records the tab notifications; refuses TCN_SELCHANGING while `refuse` is set.
bool refuse = false;
std::vector<UINT> tabNotifications;

LRESULT CALLBACK TabParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == kTabsId) {
            tabNotifications.push_back(header->code);
            return header->code == TCN_SELCHANGING && refuse;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class Tabs : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterParentClass(u"TabParent", TabParent);
        parent_ = CreateWindowExW(0, u"TabParent", u"tabs", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                  40, 420, 300, nullptr, nullptr, nullptr, nullptr);
        tabs_ = CreateWindowExW(0, WC_TABCONTROLW, nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 380, 220,
                                parent_, reinterpret_cast<HMENU>(kTabsId), nullptr, nullptr);
    }

    int Insert(int index, const char16_t* text, LPARAM param = 0) {
        std::u16string copy = text;  // the control copies at once; this buffer goes away
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = copy.data();
        item.lParam = param;
        const int at = static_cast<int>(
            SendMessageW(tabs_, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item)));
        copy.assign(copy.size(), u'X');
        return at;
    }

    std::u16string TextAt(int index) {
        WCHAR text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(tabs_, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
        return text;
    }

    HWND parent_ = nullptr;
    HWND tabs_ = nullptr;
};

TEST_F(Tabs, ItemsAreCopiedAndTheFirstIsSelected) {
    EXPECT_EQ(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(Insert(0, u"Front"), 0);
    EXPECT_EQ(Insert(5, u"Back"), 1);  // past the end: appended
    EXPECT_EQ(Insert(0, u"Details"), 0);
    EXPECT_EQ(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(TextAt(0), u"Details");
    EXPECT_EQ(TextAt(1), u"Front");
    EXPECT_EQ(TextAt(2), u"Back");
    EXPECT_EQ(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0), 1);  // "Front" stays selected
    EXPECT_EQ(SendMessageW(tabs_, TCM_SETCURSEL, 2, 0), 1);
    EXPECT_EQ(SendMessageW(tabs_, TCM_SETCURSEL, 3, 0), -1);
    EXPECT_TRUE(tabNotifications.empty());  // the program's selection is not notified
}

TEST_F(Tabs, UserSelectionAsksThenTellsAndCanBeRefused) {
    Insert(0, u"Details");
    Insert(1, u"Statistics");
    Insert(2, u"Cleaning");
    ClickTab(tabs_, 2);
    EXPECT_EQ(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_THAT(tabNotifications, ::testing::ElementsAre(TCN_SELCHANGING, TCN_SELCHANGE));
    tabNotifications.clear();
    refuse = true;
    ClickTab(tabs_, 1);
    EXPECT_EQ(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_THAT(tabNotifications, ::testing::ElementsAre(TCN_SELCHANGING));
    refuse = false;
}

TEST_F(Tabs, DisplayAreaLiesInsideThePaneBelowTheTabs) {
    Insert(0, u"Details");
    RECT tab{};
    SendMessageW(tabs_, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    RECT area{0, 0, 380, 220};
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    EXPECT_GT(area.top, tab.bottom);
    EXPECT_GT(area.left, 0);
    EXPECT_LT(area.right, 380);
    SendMessageW(tabs_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
    EXPECT_EQ(area, (RECT{0, 0, 380, 220}));
}

// What the status dialog's tab procedure does after each paint: flood the button-face area at
// the control's top right corner with white.
WNDPROC originalTabProc = nullptr;
LRESULT CALLBACK WhiteningTabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(originalTabProc, hwnd, message, wParam, lParam);
    if (message == WM_PAINT) {
        RECT client;
        GetClientRect(hwnd, &client);
        const HDC hdc = GetDC(hwnd);
        const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        const HGDIOBJ previous = SelectObject(hdc, white);
        ExtFloodFill(hdc, client.right - 5, 3, GetSysColor(COLOR_BTNFACE), FLOODFILLSURFACE);
        SelectObject(hdc, previous);
        DeleteObject(white);
        ReleaseDC(hwnd, hdc);
    }
    return result;
}

TEST_F(Tabs, StripRightOfTheLastTabIsButtonFaceSoASubclassCanFloodIt) {
    SetWindowLongPtrW(tabs_, GWL_STYLE, GetWindowLongPtrW(tabs_, GWL_STYLE) | TCS_OWNERDRAWFIXED);
    Insert(0, u"Details");
    Insert(1, u"Statistics");
    RECT last{};
    SendMessageW(tabs_, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&last));
    DispatchPending();
    EXPECT_EQ(PixelAt(tabs_, last.right + 20, 3), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelAt(tabs_, 375, last.bottom - 4), GetSysColor(COLOR_BTNFACE));

    originalTabProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tabs_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WhiteningTabProc)));
    InvalidateRect(tabs_, nullptr, TRUE);
    DispatchPending();
    EXPECT_EQ(PixelAt(tabs_, last.right + 20, 3), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(tabs_, 375, last.bottom - 4), RGB(255, 255, 255));
    // The pane below keeps its face: the fill stops at its edge.
    EXPECT_EQ(PixelAt(tabs_, 200, 150), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
