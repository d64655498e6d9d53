#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;
using ::testing::ElementsAre;

namespace {

class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRecorder();
        parent_ = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    }

    HWND Make(DWORD style, int id, int y, const char16_t* text = u"Option") {
        return CreateWindowExW(0, WC_BUTTONW, text, WS_CHILD | WS_VISIBLE | style, 10, y, 150, 24,
                               parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                               nullptr);
    }

    std::vector<Notification> Clicks() {
        std::vector<Notification> clicks;
        for (const Notification& n : NotificationsOf(parent_)) {
            if (n.code == BN_CLICKED || n.code == BN_DOUBLECLICKED)
                clicks.push_back(n);
        }
        return clicks;
    }

    HWND parent_ = nullptr;
};

TEST_F(Buttons, AutoRadioButtonsCheckOneOfTheirGroup) {
    const HWND a = Make(BS_AUTORADIOBUTTON | WS_GROUP, 1, 10);
    const HWND b = Make(BS_AUTORADIOBUTTON, 2, 40);
    const HWND c = Make(BS_AUTORADIOBUTTON, 3, 70);
    const HWND other = Make(BS_AUTORADIOBUTTON | WS_GROUP, 4, 100);
    SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);
    Click(a);
    Click(c);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
    EXPECT_THAT(Clicks(), ElementsAre(Notification{1, BN_CLICKED}, Notification{3, BN_CLICKED}));
}

TEST_F(Buttons, CheckBoxKindsChangeStateOnlyWhenAutomatic) {
    struct Case {
        DWORD style;
        std::vector<LRESULT> afterEachClick;
    };
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
    };
    int id = 10;
    for (const Case& c : cases) {
        const HWND button = Make(c.style, ++id, 10);
        std::vector<LRESULT> states;
        for (int i = 0; i < 3; ++i) {
            Click(button);
            states.push_back(SendMessageW(button, BM_GETCHECK, 0, 0));
        }
        EXPECT_EQ(states, c.afterEachClick) << "style " << c.style;
        DestroyWindow(button);
    }
    EXPECT_EQ(Clicks().size(), 9u);
}

TEST_F(Buttons, ProgramChangesAndPressesOutsideAreNotClicks) {
    const HWND check = Make(BS_AUTOCHECKBOX, 5, 10);
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    CheckDlgButton(parent_, 5, BST_UNCHECKED);
    // Pressed on the button, released outside it: no click.
    POINT down{5, 5};
    POINT up{300, 200};
    ClientToScreen(check, &down);
    ClientToScreen(check, &up);
    platform::user::FeedMouse(down, platform::user::MouseButton::Left, true);
    DispatchPending();
    EXPECT_TRUE(SendMessageW(check, BM_GETSTATE, 0, 0) & BST_PUSHED);
    platform::user::FeedMouse(up, platform::user::MouseButton::Left, false);
    DispatchPending();
    EXPECT_EQ(IsDlgButtonChecked(parent_, 5), BST_UNCHECKED);
    EXPECT_TRUE(Clicks().empty());
    SendMessageW(check, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(parent_, 5), BST_CHECKED);
    EXPECT_THAT(Clicks(), ElementsAre(Notification{5, BN_CLICKED}));
}

TEST_F(Buttons, SpaceBarClicksTheFocusedButton) {
    const HWND check = Make(BS_AUTOCHECKBOX, 6, 10);
    SetFocus(check);
    PressKey(VK_SPACE);
    EXPECT_EQ(IsDlgButtonChecked(parent_, 6), BST_CHECKED);
    EXPECT_THAT(Clicks(), ElementsAre(Notification{6, BN_CLICKED}));
}

// Owner-drawn buttons report double clicks; plain push buttons take them as a second click.
TEST_F(Buttons, DoubleClicksReachOwnerDrawnButtons) {
    const HWND drawn = Make(BS_OWNERDRAW, 7, 10);
    const HWND push = Make(BS_PUSHBUTTON, 8, 40);
    DoubleClick(drawn);
    DoubleClick(push);
    EXPECT_THAT(Clicks(),
                ElementsAre(Notification{7, BN_CLICKED}, Notification{7, BN_DOUBLECLICKED},
                            Notification{8, BN_CLICKED}, Notification{8, BN_CLICKED}));
}

// The parent gets WM_DRAWITEM with the button's id, handle and client rectangle.
TEST_F(Buttons, OwnerDrawnButtonsAskTheParentToDraw) {
    static std::vector<DRAWITEMSTRUCT> drawn;
    const HWND button = Make(BS_OWNERDRAW, 9, 10);
    SetWindowLongPtrW(parent_, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(
                          +[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                              if (message == WM_DRAWITEM)
                                  drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                              return DefWindowProcW(hwnd, message, wParam, lParam);
                          }));
    DispatchPending();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(drawn.back().CtlID, 9u);
    EXPECT_EQ(drawn.back().hwndItem, button);
    EXPECT_EQ(drawn.back().rcItem, (RECT{0, 0, 150, 24}));
    EXPECT_EQ(drawn.back().itemState, 0u);
}

TEST_F(Buttons, DefaultPushButtonHasADarkFrameAndCentredText) {
    const HWND button = Make(BS_DEFPUSHBUTTON, 1, 10, u"OK");
    DispatchPending();
    EXPECT_EQ(PixelAt(button, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(PixelAt(button, 10, 12), GetSysColor(COLOR_3DFACE));
    int darkColumns = 0;
    int leftmost = 150;
    for (int x = 3; x < 147; ++x) {
        for (int y = 4; y < 20; ++y) {
            if (PixelAt(button, x, y) == GetSysColor(COLOR_BTNTEXT)) {
                ++darkColumns;
                leftmost = std::min(leftmost, x);
                break;
            }
        }
    }
    EXPECT_GT(darkColumns, 5);
    EXPECT_GT(leftmost, 55);  // "OK" is about 20 pixels wide, in the middle of 150
}

}  // namespace
