#include "window_driver.h"

#include <commctrl.h>

#include <algorithm>

#include <platform_test_controls.h>

namespace testing_support {
namespace {

using platform::user::FeedMouse;
using platform::user::MouseButton;

std::u16string ClassOf(HWND hwnd) {
    WCHAR name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

bool IsClass(HWND hwnd, std::u16string_view className) {
    return lstrcmpiW(ClassOf(hwnd).c_str(), std::u16string(className).c_str()) == 0;
}

template <typename Match>
HWND FindBelow(HWND parent, const Match& match) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (match(child))
            return child;
        if (const HWND found = FindBelow(child, match))
            return found;
    }
    return nullptr;
}

template <typename Match>
HWND Find(HWND parent, const Match& match) {
    if (parent)
        return FindBelow(parent, match);
    for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
        if (match(top))
            return top;
        if (const HWND found = FindBelow(top, match))
            return found;
    }
    return nullptr;
}

POINT ToScreen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

void Press(POINT screen, bool down) {
    FeedMouse(screen, MouseButton::Left, down);
    DispatchPending();
}

POINT Centre(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return {client.right / 2, client.bottom / 2};
}

bool IsComboBox(HWND hwnd) {
    return IsClass(hwnd, WC_COMBOBOXW);
}

// Scrolls the item into view as a person would, then clicks its middle.
void ClickItem(HWND list, LRESULT index) {
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    ClickAt(list, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

}  // namespace

// Messages of a dialog go through its keyboard handling, as the loops of dialogs do.
void DispatchPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && IsClass(root, u"#32770") && IsDialogMessageW(root, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HWND FindByClass(HWND parent, std::u16string_view className) {
    return Find(parent, [&](HWND hwnd) { return IsClass(hwnd, className); });
}

HWND FindByTitle(HWND parent, std::u16string_view title) {
    return Find(parent, [&](HWND hwnd) { return TextOf(hwnd) == title; });
}

HWND FindControl(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

void ClickAt(HWND hwnd, POINT client) {
    const POINT screen = ToScreen(hwnd, client);
    FeedMouse(screen, MouseButton::None, false);
    Press(screen, true);
    Press(screen, false);
}

void Click(HWND hwnd) {
    ClickAt(hwnd, Centre(hwnd));
}

void DoubleClick(HWND hwnd) {
    const POINT screen = ToScreen(hwnd, Centre(hwnd));
    for (int i = 0; i < 2; ++i) {
        Press(screen, true);
        Press(screen, false);
    }
}

void Hover(HWND hwnd, POINT client) {
    FeedMouse(ToScreen(hwnd, client), MouseButton::None, false);
    DispatchPending();
}

void Drag(HWND hwnd, POINT from, POINT to) {
    constexpr int kSteps = 4;
    Hover(hwnd, from);
    Press(ToScreen(hwnd, from), true);
    for (int step = 1; step <= kSteps; ++step) {
        const POINT at{from.x + (to.x - from.x) * step / kSteps,
                       from.y + (to.y - from.y) * step / kSteps};
        FeedMouse(ToScreen(hwnd, at), MouseButton::None, false);
        DispatchPending();
    }
    Press(ToScreen(hwnd, to), false);
}

void PressKey(UINT virtualKey, bool shift) {
    using platform::user::FeedKey;
    if (shift)
        FeedKey(VK_SHIFT, 0, true);
    const WCHAR typed = virtualKey == VK_RETURN   ? u'\r'
                        : virtualKey == VK_ESCAPE ? 0x1B
                        : virtualKey == VK_TAB    ? u'\t'
                        : virtualKey == VK_BACK   ? u'\b'
                                                  : 0;
    FeedKey(virtualKey, typed, true);
    FeedKey(virtualKey, 0, false);
    if (shift)
        FeedKey(VK_SHIFT, 0, false);
    DispatchPending();
}

void TypeText(std::u16string_view text) {
    for (const char16_t c : text) {
        platform::user::FeedKey(0, c, true);
        platform::user::FeedKey(0, 0, false);
        DispatchPending();
    }
}

bool SelectItem(HWND control, std::u16string_view text) {
    const std::u16string wanted(text);
    const bool combo = IsComboBox(control);
    const LRESULT index =
        SendMessageW(control, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                     static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wanted.c_str()));
    if (index < 0)
        return false;
    if (!combo) {
        ClickItem(control, index);
        return true;
    }
    if (!SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0)) {
        RECT client;
        GetClientRect(control, &client);
        ClickAt(control, {client.right - GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom / 2});
    }
    const HWND list = Find(
        nullptr, [](HWND hwnd) { return IsClass(hwnd, u"ComboLBox") && IsWindowVisible(hwnd); });
    if (!list)
        return false;
    ClickItem(list, index);
    return true;
}

std::u16string TextOf(HWND hwnd) {
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

UINT CheckStateOf(HWND button) {
    return static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0));
}

bool IsEnabled(HWND hwnd) {
    return IsWindowEnabled(hwnd) != FALSE;
}

bool IsVisible(HWND hwnd) {
    return IsWindowVisible(hwnd) != FALSE;
}

std::vector<std::u16string> ItemsOf(HWND control) {
    const bool combo = IsComboBox(control);
    const auto count = SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<std::u16string> items;
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageW(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN,
                                         static_cast<WPARAM>(i), 0);
        std::u16string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
        SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        items.push_back(text);
    }
    return items;
}

RECT RectOf(HWND hwnd, HWND reference) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    if (reference)
        MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool SaveAsPng(HWND hwnd, const std::filesystem::path& file) {
    return platform::user::SaveWindowAsPng(hwnd, file);
}

void ClickTab(HWND tabControl, int index) {
    RECT rect{};
    SendMessageW(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&rect));
    ClickAt(tabControl, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

}  // namespace testing_support
