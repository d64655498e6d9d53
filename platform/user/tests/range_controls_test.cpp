// The up-down control with its buddy, the track bar and the progress bar.
#include <commctrl.h>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;

namespace {

constexpr int kBuddyId = 50;
constexpr int kSpinId = 72;

struct Scroll {
    UINT message;
    WORD code;
    WORD position;
    HWND from;
    bool operator==(const Scroll&) const = default;
};

std::vector<Scroll> ScrollsOf(HWND parent) {
    std::vector<Scroll> scrolls;
    for (const Received& r : Journal()) {
        if (r.hwnd == parent && (r.message == WM_VSCROLL || r.message == WM_HSCROLL))
            scrolls.push_back(
                {r.message, LOWORD(r.wParam), HIWORD(r.wParam), reinterpret_cast<HWND>(r.lParam)});
    }
    return scrolls;
}

class RangeControls : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder(GetSysColorBrush(COLOR_BTNFACE));
        parent_ = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    }

    // An edit and an up-down attached to it, as the pages make their spin fields.
    HWND MakeSpin(DWORD extraStyle) {
        buddy_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, u"", WS_CHILD | WS_VISIBLE | ES_NUMBER,
                                 20, 20, 80, 22, parent_, reinterpret_cast<HMENU>(kBuddyId),
                                 nullptr, nullptr);
        return CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                               WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_AUTOBUDDY | UDS_ALIGNRIGHT |
                                   UDS_ARROWKEYS | UDS_SETBUDDYINT | extraStyle,
                               0, 0, 0, 0, parent_, reinterpret_cast<HMENU>(kSpinId), nullptr,
                               nullptr);
    }

    static void ClickArrow(HWND spin, bool up) {
        const RECT client = RectOf(spin, spin);
        ClickAt(spin, {client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4});
    }

    HWND parent_ = nullptr;
    HWND buddy_ = nullptr;
};

TEST_F(RangeControls, UpDownStepsItsBuddysNumberAndReportsEachStep) {
    const HWND spin = MakeSpin(UDS_NOTHOUSANDS);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), buddy_);
    SendMessageW(spin, UDM_SETRANGE32, 1, 999);
    SendMessageW(spin, UDM_SETPOS, 0, MAKELPARAM(998, 0));
    EXPECT_EQ(TextOf(buddy_), u"998");

    ClickArrow(spin, true);
    EXPECT_EQ(TextOf(buddy_), u"999");
    ClickArrow(spin, true);  // at the top of the range it stays
    EXPECT_EQ(TextOf(buddy_), u"999");
    EXPECT_THAT(ScrollsOf(parent_),
                ::testing::ElementsAre(Scroll{WM_VSCROLL, SB_THUMBPOSITION, 999, spin},
                                       Scroll{WM_VSCROLL, SB_ENDSCROLL, 0, spin},
                                       Scroll{WM_VSCROLL, SB_THUMBPOSITION, 999, spin},
                                       Scroll{WM_VSCROLL, SB_ENDSCROLL, 0, spin}));

    // What the user typed into the buddy is where the next step starts.
    SetWindowTextW(buddy_, u"10");
    ClickArrow(spin, false);
    EXPECT_EQ(TextOf(buddy_), u"9");
    SetFocus(buddy_);
    PressKey(VK_UP);
    PressKey(VK_UP);
    EXPECT_EQ(TextOf(buddy_), u"11");
    EXPECT_EQ(LOWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 11);
}

TEST_F(RangeControls, UpDownTakesItsPlaceAtTheBuddysRightEdge) {
    const HWND spin = MakeSpin(0);
    const RECT edit = RectOf(buddy_, parent_);
    const RECT arrows = RectOf(spin, parent_);
    EXPECT_EQ(edit.left, 20);
    EXPECT_EQ(arrows.right, 100);  // the buddy's old right edge
    EXPECT_EQ(edit.right, arrows.left);
    EXPECT_EQ(arrows.top, edit.top);
    EXPECT_EQ(arrows.bottom, edit.bottom);
    EXPECT_GT(arrows.right - arrows.left, 0);
}

TEST_F(RangeControls, UpDownBuddyTextFollowsBaseAndSeparatorStyle) {
    struct Case {
        DWORD style;
        int base;
        int position;
        std::u16string text;
    };
    const Case cases[] = {
        {0, 10, 1234, u"1,234"}, {0, 10, -12345, u"-12,345"}, {UDS_NOTHOUSANDS, 10, 1234, u"1234"},
        {0, 10, 999, u"999"},    {0, 16, 255, u"0x00FF"},
    };
    for (const Case& c : cases) {
        const HWND spin = MakeSpin(c.style);
        SendMessageW(spin, UDM_SETRANGE32, -100000, 100000);
        SendMessageW(spin, UDM_SETBASE, c.base, 0);
        SendMessageW(spin, UDM_SETPOS32, 0, c.position);
        EXPECT_EQ(TextOf(buddy_), c.text) << c.position;
        DestroyWindow(spin);
        DestroyWindow(buddy_);
    }
}

// The parent refuses every step: nothing moves and nothing is reported as a scroll.
LRESULT CALLBACK RefusingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) {
        const auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
        Journal().push_back({hwnd, WM_NOTIFY, static_cast<WPARAM>(change->iPos), change->iDelta});
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(RangeControls, UpDownStepRefusedByTheParentChangesNothing) {
    const HWND spin = MakeSpin(0);
    SendMessageW(spin, UDM_SETRANGE32, 0, 10);
    SendMessageW(spin, UDM_SETPOS32, 0, 4);
    SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RefusingParent));
    ClickArrow(spin, true);
    EXPECT_EQ(TextOf(buddy_), u"4");
    ASSERT_FALSE(Journal().empty());
    EXPECT_EQ(Journal().back().message, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(Journal().back().wParam, 4u);  // the position before the step
    EXPECT_EQ(Journal().back().lParam, 1);   // the step asked
}

TEST_F(RangeControls, UpDownDefaultRangeCountsDownwardsAndWrapsWhenAsked) {
    const HWND spin = MakeSpin(UDS_WRAP);
    // The documented default range: 100 at the bottom, 0 at the top.
    EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
    SendMessageW(spin, UDM_SETPOS, 0, MAKELPARAM(0, 0));
    ClickArrow(spin, true);  // up is towards 0, past which it wraps to 100
    EXPECT_EQ(TextOf(buddy_), u"100");
    ClickArrow(spin, true);
    EXPECT_EQ(TextOf(buddy_), u"99");
}

TEST_F(RangeControls, TrackBarReportsTheUsersMovesButNotTheProgramsOwn) {
    const HWND track =
        CreateWindowExW(0, TRACKBAR_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, 20, 60,
                        220, 30, parent_, reinterpret_cast<HMENU>(830), nullptr, nullptr);
    SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(static_cast<WORD>(-2), 2));
    SendMessageW(track, TBM_SETPAGESIZE, 0, 1);
    SendMessageW(track, TBM_SETPOS, TRUE, 0);
    EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMIN, 0, 0), -2);
    EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), 2);
    SendMessageW(track, TBM_SETPOS, TRUE, 7);  // kept within the range
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 2);
    SendMessageW(track, TBM_SETPOS, TRUE, 0);
    EXPECT_TRUE(ScrollsOf(parent_).empty());

    SetFocus(track);
    PressKey(VK_RIGHT);
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 1);
    ClickAt(track, {4 + 2, 15});  // the channel's left end: a page towards the minimum
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 0);
    PressKey(VK_END);
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 2);
    EXPECT_THAT(
        ScrollsOf(parent_),
        ::testing::ElementsAre(
            Scroll{WM_HSCROLL, TB_LINEDOWN, 0, track}, Scroll{WM_HSCROLL, TB_ENDTRACK, 0, track},
            Scroll{WM_HSCROLL, TB_PAGEUP, 0, track}, Scroll{WM_HSCROLL, TB_ENDTRACK, 0, track},
            Scroll{WM_HSCROLL, TB_BOTTOM, 0, track}, Scroll{WM_HSCROLL, TB_ENDTRACK, 0, track}));
}

TEST_F(RangeControls, TrackBarThumbDragTracksThenSettles) {
    const HWND track =
        CreateWindowExW(0, TRACKBAR_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | TBS_VERT, 20, 20, 30,
                        200, parent_, nullptr, nullptr, nullptr);
    SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(static_cast<WORD>(-15), 15));
    SendMessageW(track, TBM_SETPOS, TRUE, -15);  // the minimum is at the top
    const RECT client = RectOf(track, track);
    Drag(track, {client.right / 2, 13}, {client.right / 2, client.bottom - 1});
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 15);
    const std::vector<Scroll> scrolls = ScrollsOf(parent_);
    ASSERT_GE(scrolls.size(), 3u);
    EXPECT_EQ(scrolls.front().message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(scrolls.front().code, TB_THUMBTRACK);
    EXPECT_EQ(scrolls[scrolls.size() - 2], (Scroll{WM_VSCROLL, TB_THUMBPOSITION, 15, track}));
    EXPECT_EQ(scrolls.back(), (Scroll{WM_VSCROLL, TB_ENDTRACK, 0, track}));
}

TEST_F(RangeControls, ProgressBarKeepsItsPositionInRangeAndFillsInProportion) {
    const HWND bar =
        CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 20, 20,
                        202, 20, parent_, nullptr, nullptr, nullptr);
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    EXPECT_EQ(SendMessageW(bar, PBM_SETSTEP, 5, 0), 10);  // the documented default step
    EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 45, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_STEPIT, 0, 0), 45);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 50);
    SendMessageW(bar, PBM_SETPOS, 150, 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 100);
    SendMessageW(bar, PBM_SETPOS, 50, 0);
    DispatchPending();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(PixelAt(bar, 10, 10), highlight);
    EXPECT_EQ(PixelAt(bar, 95, 10), highlight);
    EXPECT_EQ(PixelAt(bar, 110, 10), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
