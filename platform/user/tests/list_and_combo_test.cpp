#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;
using ::testing::ElementsAre;

namespace {

class Lists : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        parent_ = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    }

    HWND Make(LPCWSTR className, DWORD style, int height, int id = 30) {
        const HWND control = CreateWindowExW(
            0, className, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 150, height,
            parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageW(control, WM_SETFONT,
                     reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return control;
    }

    void Fill(HWND control, UINT addMessage, std::initializer_list<const char16_t*> items) {
        for (const char16_t* item : items)
            SendMessageW(control, addMessage, 0, reinterpret_cast<LPARAM>(item));
        Journal().clear();
    }

    std::vector<int> Codes() {
        std::vector<int> codes;
        for (const Notification& n : NotificationsOf(parent_))
            codes.push_back(n.code);
        return codes;
    }

    HWND parent_ = nullptr;
};

std::u16string ItemText(HWND list, UINT message, int index) {
    WCHAR text[64];
    SendMessageW(list, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(Lists, SortedListKeepsOrderAndFindsByPrefixWithoutCase) {
    const HWND list = Make(WC_LISTBOXW, LBS_SORT | LBS_NOTIFY, 100);
    Fill(list, LB_ADDSTRING, {u"Yellow", u"cyan", u"Magenta", u"black"});
    EXPECT_EQ(ItemText(list, LB_GETTEXT, 0), u"black");
    EXPECT_EQ(ItemText(list, LB_GETTEXT, 3), u"Yellow");
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"MAG")),
              2);
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"mag")),
              LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(u"")), LB_ERR);
}

// A list's scroll bar shows only while its items overflow it.
TEST_F(Lists, ScrollBarShowsOnlyWhenItemsOverflow) {
    const HWND list = Make(WC_LISTBOXW, WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 100);
    Fill(list, LB_ADDSTRING, {u"one", u"two"});
    EXPECT_FALSE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
    for (int i = 0; i < 12; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"more"));
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(Lists, ListReportsOnlyTheUsersSelection) {
    const HWND list = Make(WC_LISTBOXW, LBS_NOTIFY, 100);
    Fill(list, LB_ADDSTRING, {u"one", u"two", u"three"});
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    EXPECT_TRUE(Codes().empty());
    const int itemHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    ClickAt(list, {20, 2 * itemHeight + itemHeight / 2});
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    PressKey(VK_UP);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_THAT(Codes(), ElementsAre(LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE));
}

TEST_F(Lists, DropDownListReportsTheUsersChoiceOnly) {
    const HWND combo = Make(WC_COMBOBOXW, CBS_DROPDOWNLIST, 120);
    Fill(combo, CB_ADDSTRING, {u"Ribbon", u"Overlay", u"Hologram"});
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    EXPECT_TRUE(Codes().empty());
    WCHAR text[32];
    GetWindowTextW(combo, text, 32);
    EXPECT_EQ(std::u16string(text), u"Ribbon");

    SetFocus(combo);
    Journal().clear();
    PressKey(VK_DOWN);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_THAT(Codes(), ElementsAre(CBN_SELCHANGE));
}

TEST_F(Lists, ClickingAnItemOfTheOpenListChoosesIt) {
    const HWND combo = Make(WC_COMBOBOXW, CBS_DROPDOWNLIST, 120);
    Fill(combo, CB_ADDSTRING, {u"Ribbon", u"Overlay", u"Hologram"});
    Click(combo);
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    RECT field;
    GetWindowRect(combo, &field);
    const int itemHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    // The list opens below the field; its third item.
    POINT item{field.left + 20, field.bottom + 1 + 2 * itemHeight + itemHeight / 2};
    platform::user::FeedMouse(item, platform::user::MouseButton::Left, true);
    DispatchPending();
    platform::user::FeedMouse(item, platform::user::MouseButton::Left, false);
    DispatchPending();
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_THAT(Codes(),
                ElementsAre(CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP));
}

TEST_F(Lists, DropDownComboEditsItsTextAndReportsTyping) {
    const HWND combo = Make(WC_COMBOBOXW, CBS_DROPDOWN, 120);
    Fill(combo, CB_ADDSTRING, {u"100", u"200"});
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    WCHAR text[32];
    GetWindowTextW(combo, text, 32);
    EXPECT_EQ(std::u16string(text), u"200");
    EXPECT_TRUE(Codes().empty());
    SetFocus(combo);
    TypeText(u"5");
    GetWindowTextW(combo, text, 32);
    EXPECT_EQ(std::u16string(text), u"5");
    EXPECT_THAT(Codes(), ElementsAre(CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE));
}

TEST_F(Lists, ScrollBarSendsRequestsToItsParentAndKeepsItsRange) {
    const HWND bar = Make(WC_SCROLLBARW, SBS_VERT, 120);
    MoveWindow(bar, 10, 10, 17, 120, TRUE);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 500, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 90);  // the last page starts at 90
    Journal().clear();
    ClickAt(bar, {8, 115});
    std::vector<WORD> requests;
    for (const Received& r : Journal()) {
        if (r.hwnd == parent_ && r.message == WM_VSCROLL &&
            r.lParam == reinterpret_cast<LPARAM>(bar))
            requests.push_back(LOWORD(r.wParam));
    }
    EXPECT_THAT(requests, ElementsAre(SB_LINEDOWN, SB_ENDSCROLL));
}

TEST_F(Lists, StaticsLetClicksThroughUnlessTheyNotify) {
    const HWND plain =
        CreateWindowExW(0, WC_STATICW, u"Label", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(40)), nullptr, nullptr);
    const HWND notifying = CreateWindowExW(
        0, WC_STATICW, u"Link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 10, 40, 100, 20, parent_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(41)), nullptr, nullptr);
    Journal().clear();
    Click(plain);
    Click(notifying);
    EXPECT_THAT(NotificationsOf(parent_), ElementsAre(Notification{41, STN_CLICKED}));
    bool parentGotTheClick = false;
    for (const Received& r : Journal())
        parentGotTheClick |= r.hwnd == parent_ && r.message == WM_LBUTTONDOWN;
    EXPECT_TRUE(parentGotTheClick);
}

}  // namespace
