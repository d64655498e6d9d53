// The notification area as the status utility uses it: an icon added with its callback message
// and tip, a person's clicks reaching the window, the tip changed, the icon removed.
#include "shell/notify_icons.h"

#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "test_window.h"

namespace {

// A private message number that the icon carries as its callback and that StatusProc records.
constexpr UINT kTrayMessage = WM_USER + 2;
// Each callback's wParam and lParam in arrival order; as the shell posts them, these are the icon
// id and the mouse message.
std::vector<std::pair<WPARAM, LPARAM>> callbacks;

LRESULT CALLBACK StatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTrayMessage) {
        callbacks.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeWindow() {
    return MakeTestWindow(StatusProc);
}

// A full-size record for icon id 7 with callback, icon and tip always filled in, so uFlags alone
// decides what Shell_NotifyIconW takes. copy stops one short of the array, so the tip stays
// terminated.
NOTIFYICONDATAW Record(HWND window, UINT flags, const std::u16string& tip) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = 7;
    data.uFlags = flags;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIconW(nullptr, IDI_INFORMATION);
    tip.copy(data.szTip, std::size(data.szTip) - 1);
    return data;
}

// Runs the callbacks, which are posted to this thread rather than sent.
void DispatchAll() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

TEST(NotifyIcons, AnIconIsAddedAnsweredChangedAndRemoved) {
    using platform::shell::NotifyIconChange;
    std::vector<std::pair<NotifyIconChange, std::u16string>> told;
    platform::shell::SetNotifyIconObserver(
        [&](NotifyIconChange change, const platform::shell::NotifyIconState& icon) {
            told.emplace_back(change, icon.tip);
        });
    const HWND window = MakeWindow();
    NOTIFYICONDATAW data = Record(window, NIF_MESSAGE | NIF_ICON | NIF_TIP, u"Card printer status");
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    // A second add for the same window and id is refused.
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));

    auto icons = platform::shell::NotifyIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].window, window);
    EXPECT_EQ(icons[0].id, 7u);
    EXPECT_EQ(icons[0].callbackMessage, kTrayMessage);
    EXPECT_EQ(icons[0].icon, data.hIcon);
    EXPECT_EQ(icons[0].tip, u"Card printer status");

    EXPECT_TRUE(platform::shell::ActOnNotifyIcon(window, 7, WM_LBUTTONDBLCLK));
    EXPECT_TRUE(platform::shell::ActOnNotifyIcon(window, 7, WM_RBUTTONUP));
    // Id 8 was never added, so the answer is false and nothing is posted.
    EXPECT_FALSE(platform::shell::ActOnNotifyIcon(window, 8, WM_RBUTTONUP));
    // Callbacks arrive only when dispatched, in the order they were posted.
    DispatchAll();
    EXPECT_EQ(callbacks,
              (std::vector<std::pair<WPARAM, LPARAM>>{{7, WM_LBUTTONDBLCLK}, {7, WM_RBUTTONUP}}));

    NOTIFYICONDATAW change = Record(window, NIF_TIP, u"Printer ready");
    // Zeroed but without NIF_MESSAGE set; if it were taken, later callbacks would stop.
    change.uCallbackMessage = 0;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &change));
    icons = platform::shell::NotifyIcons();
    EXPECT_EQ(icons[0].tip, u"Printer ready");
    EXPECT_EQ(icons[0].callbackMessage, kTrayMessage);  // only what the flags name changes

    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    EXPECT_TRUE(platform::shell::NotifyIcons().empty());
    // Once the icon is deleted, a second delete or a modify of the same id fails.
    EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
    EXPECT_FALSE(platform::shell::ActOnNotifyIcon(window, 7, WM_RBUTTONUP));
    // The Deleted notice carries the tip the icon had when it was removed.
    EXPECT_EQ(told, (std::vector<std::pair<NotifyIconChange, std::u16string>>{
                        {NotifyIconChange::Added, u"Card printer status"},
                        {NotifyIconChange::Modified, u"Printer ready"},
                        {NotifyIconChange::Deleted, u"Printer ready"}}));
    // The observer is process-wide and captures told by reference, so it is cleared before told
    // goes out of scope.
    platform::shell::SetNotifyIconObserver(nullptr);
}

TEST(NotifyIcons, TipsAreReadWithinTheRecordsSize) {
    const HWND window = MakeWindow();
    const struct {
        DWORD size;
        size_t tipLength;
    } cases[] = {{NOTIFYICONDATAW_V1_SIZE, 63},
                 {NOTIFYICONDATAW_V2_SIZE, 127},
                 {sizeof(NOTIFYICONDATAW), 127}};
    for (const auto& c : cases) {
        NOTIFYICONDATAW data = Record(window, NIF_TIP, {});
        data.cbSize = c.size;
        std::fill(std::begin(data.szTip), std::end(data.szTip), u'x');  // not terminated
        ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data)) << c.size;
        EXPECT_EQ(platform::shell::NotifyIcons().at(0).tip, std::u16string(c.tipLength, u'x'));
        // Only NIF_TIP was set, so there is no callback message and ActOnNotifyIcon answers false.
        EXPECT_EQ(platform::shell::NotifyIcons().at(0).callbackMessage, 0u);
        EXPECT_FALSE(platform::shell::ActOnNotifyIcon(window, 7, WM_RBUTTONUP));
        // Deleted each round, so the next add with id 7 succeeds and at(0) is that case's icon.
        ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    }
}

TEST(NotifyIcons, BadRecordsAndGoneWindowsAreRefused) {
    const HWND window = MakeWindow();
    NOTIFYICONDATAW data = Record(window, NIF_MESSAGE, {});
    // 100 matches none of the four accepted record sizes.
    data.cbSize = 100;
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, nullptr));
    data.cbSize = sizeof(data);
    // 5 is above NIM_DELETE.
    EXPECT_FALSE(Shell_NotifyIconW(5, &data));

    // An icon left behind by its window goes when a person reaches for it.
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    DestroyWindow(window);
    // The window check refuses the add once the window is destroyed.
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // Reaching the orphaned icon deletes it, which leaves the list empty.
    EXPECT_FALSE(platform::shell::ActOnNotifyIcon(window, 7, WM_RBUTTONUP));
    EXPECT_TRUE(platform::shell::NotifyIcons().empty());
}

}  // namespace
