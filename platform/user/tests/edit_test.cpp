#include <gmock/gmock.h>

#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;
using ::testing::ElementsAre;

namespace {

class Edits : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        parent_ = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    }

    HWND Make(DWORD style, const char16_t* text = u"") {
        const HWND edit = CreateWindowExW(
            WS_EX_CLIENTEDGE, WC_EDITW, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 60,
            parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(20)), nullptr, nullptr);
        Journal().clear();
        return edit;
    }

    std::vector<int> Codes() {
        std::vector<int> codes;
        for (const Notification& n : NotificationsOf(parent_))
            codes.push_back(n.code);
        return codes;
    }

    HWND parent_ = nullptr;
};

std::u16string Text(HWND hwnd) {
    WCHAR text[256];
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// A single-line edit reports the program's text as a change; a multi-line one does not.
TEST_F(Edits, SettingTextNotifiesOnlySingleLineEdits) {
    const HWND single = Make(ES_AUTOHSCROLL);
    SetWindowTextW(single, u"Card");
    EXPECT_THAT(Codes(), ElementsAre(EN_UPDATE, EN_CHANGE));
    EXPECT_EQ(Text(single), u"Card");
    const HWND multi = Make(ES_MULTILINE);
    SetWindowTextW(multi, u"one\r\ntwo");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(SendMessageW(multi, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(multi, EM_LINEINDEX, 1, 0), 5);
}

TEST_F(Edits, TypingReplacesTheSelectionAndNotifiesEachChange) {
    const HWND edit = Make(ES_AUTOHSCROLL, u"abc");
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 1, 2);
    Journal().clear();
    TypeText(u"XY");
    EXPECT_EQ(Text(edit), u"aXYc");
    EXPECT_THAT(Codes(), ElementsAre(EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE));
    EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    TypeText(u"\b");
    EXPECT_EQ(Text(edit), u"aXc");
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    PressKey(VK_HOME);
    PressKey(VK_DELETE);
    EXPECT_EQ(Text(edit), u"Xc");
}

TEST_F(Edits, NumberStyleAndLimitRefuseWhatDoesNotFit) {
    const HWND edit = Make(ES_NUMBER);
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    SetFocus(edit);
    TypeText(u"1a2-34");
    EXPECT_EQ(Text(edit), u"123");
    EXPECT_THAT(Codes(), ::testing::Contains(EN_MAXTEXT));
    // The limit holds for the user, not for the program.
    SetWindowTextW(edit, u"123456");
    EXPECT_EQ(Text(edit), u"123456");
}

TEST_F(Edits, ReadOnlyEditKeepsItsText) {
    const HWND edit = Make(ES_READONLY, u"fixed");
    SetFocus(edit);
    TypeText(u"x\b");
    PressKey(VK_DELETE);
    EXPECT_EQ(Text(edit), u"fixed");
    EXPECT_TRUE(Codes() == std::vector<int>{EN_SETFOCUS} || Codes().empty());
}

TEST_F(Edits, FocusChangesAreReported) {
    const HWND first = Make(0);
    const HWND second =
        CreateWindowExW(0, WC_EDITW, u"", WS_CHILD | WS_VISIBLE, 10, 100, 100, 20, parent_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(21)), nullptr, nullptr);
    Journal().clear();
    SetFocus(first);
    SetFocus(second);
    EXPECT_THAT(NotificationsOf(parent_),
                ElementsAre(Notification{20, EN_SETFOCUS}, Notification{20, EN_KILLFOCUS},
                            Notification{21, EN_SETFOCUS}));
}

TEST_F(Edits, SubclassedEditSeesEveryMessageFirst) {
    static std::vector<UINT> seen;
    static WNDPROC original = nullptr;
    const HWND edit = Make(0);
    original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam,
                                                         LPARAM lParam) -> LRESULT {
                              seen.push_back(message);
                              if (message == WM_CHAR && wParam == u'x')
                                  return 0;  // swallowed before the edit sees it
                              return CallWindowProcW(original, hwnd, message, wParam, lParam);
                          })));
    SetFocus(edit);
    TypeText(u"axb");
    EXPECT_EQ(Text(edit), u"ab");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_CHAR)), 3);
    EXPECT_THAT(seen, ::testing::Contains(static_cast<UINT>(WM_SETFOCUS)));
}

}  // namespace
