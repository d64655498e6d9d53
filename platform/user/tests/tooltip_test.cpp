// Tooltips: the tip of a subclassed tool shown after the initial delay on the layer's clock.
#include <commctrl.h>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;

namespace {

class Tooltips : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock(SYSTEMTIME{2026, 3, 0, 12, 10, 0, 0, 0});
        RegisterRecorder(GetSysColorBrush(COLOR_BTNFACE));
        dialog_ = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
        control_ = CreateWindowExW(0, WC_BUTTONW, u"Send", WS_CHILD | WS_VISIBLE, 20, 20, 100, 30,
                                   dialog_, reinterpret_cast<HMENU>(25210), nullptr, nullptr);
        other_ = CreateWindowExW(0, WC_BUTTONW, u"Other", WS_CHILD | WS_VISIBLE, 20, 120, 100, 30,
                                 dialog_, nullptr, nullptr, nullptr);
        // As the pages make their control tooltips.
        tip_ =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, dialog_, nullptr, nullptr, nullptr);
        SetWindowPos(tip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        std::u16string text = u"Send the quick commands to the printer.";
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = dialog_;
        tool.uId = reinterpret_cast<UINT_PTR>(control_);
        tool.lpszText = text.data();
        added_ = SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        text.assign(text.size(), u'?');  // the caller's buffer may change or go
        SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 480);
    }

    void Wait(DWORD milliseconds) {
        platform::AdvanceClock(milliseconds);
        DispatchPending();
    }

    HWND dialog_ = nullptr;
    HWND control_ = nullptr;
    HWND other_ = nullptr;
    HWND tip_ = nullptr;
    LRESULT added_ = FALSE;
};

TEST_F(Tooltips, TipShowsAfterTheInitialDelayAndPopsLater) {
    ASSERT_NE(tip_, nullptr);
    EXPECT_TRUE(added_);
    EXPECT_EQ(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
    Hover(control_, {50, 15});
    const DWORD initial = GetDoubleClickTime();  // the documented default initial delay
    Wait(initial - 10);
    EXPECT_FALSE(IsWindowVisible(tip_));
    Wait(20);
    ASSERT_TRUE(IsWindowVisible(tip_));
    EXPECT_EQ(TextOf(tip_), u"Send the quick commands to the printer.");
    const RECT tip = RectOf(tip_);
    const RECT tool = RectOf(control_);
    EXPECT_GT(tip.top, tool.top);  // below the mouse
    EXPECT_LE(tip.right - tip.left, 480 + 12);
    EXPECT_THAT(MessagesOf(dialog_), ::testing::Contains(static_cast<UINT>(WM_NOTIFY)));
    Wait(initial * 10);  // the documented default pop delay
    EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(Tooltips, TipHidesWhenTheMouseLeavesOrAButtonGoesDown) {
    Hover(control_, {50, 15});
    Wait(GetDoubleClickTime() + 1);
    ASSERT_TRUE(IsWindowVisible(tip_));
    Hover(other_, {50, 15});
    Wait(100);
    EXPECT_FALSE(IsWindowVisible(tip_));
    Wait(GetDoubleClickTime() + 1);
    EXPECT_FALSE(IsWindowVisible(tip_));  // the other control is no tool

    Hover(control_, {40, 10});
    Wait(GetDoubleClickTime() + 1);
    ASSERT_TRUE(IsWindowVisible(tip_));
    ClickAt(control_, {40, 10});
    EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(Tooltips, InactiveTooltipShowsNothing) {
    SendMessageW(tip_, TTM_ACTIVATE, FALSE, 0);
    Hover(control_, {50, 15});
    Wait(GetDoubleClickTime() + 1);
    EXPECT_FALSE(IsWindowVisible(tip_));
}

}  // namespace
