// The mouse: the cursor's position and shape, hit testing, activation by a click, double
// clicks and the mouse messages of the client and non-client areas.
#include <platform_extensions.h>
#include <windows.h>

#include "base/clock.h"
#include "user/input_state.h"
#include "user/window.h"

using namespace platform::user;

namespace {

struct PointerState {
    POINT position{};
    HCURSOR cursor = nullptr;
    int showCount = 0;
    WPARAM buttons = 0;  // MK_* flags
    // The last button press, for double clicks.
    HWND lastDownWindow = nullptr;
    UINT lastDownMessage = 0;
    DWORD lastDownTime = 0;
    POINT lastDownPoint{};
};

PointerState& Pointer() {
    static PointerState state;  // guarded by the clock's mutex
    return state;
}

// A child answering HTTRANSPARENT (a group box, a static without SS_NOTIFY) lets the mouse
// through to the siblings below it.
bool IsTransparentAt(HWND hwnd, POINT screen) {
    return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT;
}

HWND Deepest(HWND hwnd, POINT screen, bool anyState) {
    const auto window = PeekWindowObject(hwnd);
    if (!window)
        return nullptr;
    std::vector<HWND> children;
    RECT client;
    {
        std::lock_guard lock(WindowLock());
        children = window->children;
        client = ScreenClientRect(*window);
    }
    if (!PtInRect(&client, screen))
        return hwnd;
    for (HWND child : children) {
        const auto object = PeekWindowObject(child);
        if (!object || !(object->style & WS_VISIBLE))
            continue;
        const RECT area = ScreenRect(*object);
        if (!PtInRect(&area, screen))
            continue;
        if (!anyState && (object->style & WS_DISABLED))
            return hwnd;
        if (!anyState && IsTransparentAt(child, screen))
            continue;
        return Deepest(child, screen, anyState);
    }
    return hwnd;
}

HWND CaptureWindow() {
    const HWND active = GetForegroundWindow();
    const auto window = PeekWindowObject(active);
    const auto queue = window ? QueueOf(window->threadId) : nullptr;
    if (!queue)
        return nullptr;
    std::lock_guard lock(platform::ClockWaitMutex());
    return queue->capture;
}

UINT ButtonMessage(MouseButton button, bool down) {
    switch (button) {
        case MouseButton::Left:
            return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case MouseButton::Right:
            return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case MouseButton::Middle:
            return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default:
            return WM_MOUSEMOVE;
    }
}

WPARAM ButtonFlag(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return MK_LBUTTON;
        case MouseButton::Right:
            return MK_RBUTTON;
        case MouseButton::Middle:
            return MK_MBUTTON;
        default:
            return 0;
    }
}

// A second press of the same button on the same window, soon and near enough, is a double
// click for classes that ask for them.
UINT WithDoubleClick(HWND target, UINT message, POINT screen, DWORD now, bool wanted) {
    PointerState& pointer = Pointer();
    const bool isDouble =
        pointer.lastDownWindow == target && pointer.lastDownMessage == message &&
        now - pointer.lastDownTime <= GetDoubleClickTime() &&
        std::abs(screen.x - pointer.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(screen.y - pointer.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (isDouble && wanted) {
        pointer.lastDownWindow = nullptr;
        return message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    pointer.lastDownWindow = target;
    pointer.lastDownMessage = message;
    pointer.lastDownTime = now;
    pointer.lastDownPoint = screen;
    return message;
}

void ActivateOnPress(HWND target, UINT hit, UINT message) {
    const HWND root = GetAncestor(target, GA_ROOT);
    if (!root || GetActiveWindow() == root || GetForegroundWindow() == root)
        return;
    const LRESULT answer = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                                        MAKELPARAM(hit, message));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
        SetForegroundWindow(root);
}

}  // namespace

namespace platform::user {

HWND WindowAtScreenPoint(POINT point, bool anyState) {
    std::vector<HWND> topLevel;
    {
        std::lock_guard lock(WindowLock());
        topLevel = TopLevelWindows();
    }
    for (HWND hwnd : topLevel) {
        const auto window = PeekWindowObject(hwnd);
        if (!window || !(window->style & WS_VISIBLE))
            continue;
        const RECT area = ScreenRect(*window);
        if (!PtInRect(&area, point))
            continue;
        if (!anyState && (window->style & WS_DISABLED))
            return hwnd;
        return Deepest(hwnd, point, anyState);
    }
    return nullptr;
}

void FeedMouse(POINT screen, MouseButton button, bool down) {
    UINT message = ButtonMessage(button, down);
    {
        std::lock_guard lock(platform::ClockWaitMutex());
        PointerState& pointer = Pointer();
        pointer.position = screen;
        if (button != MouseButton::None)
            pointer.buttons =
                down ? pointer.buttons | ButtonFlag(button) : pointer.buttons & ~ButtonFlag(button);
    }
    const HWND captured = CaptureWindow();
    const HWND target = captured ? captured : WindowAtScreenPoint(screen, false);
    if (!target || !IsWindow(target))
        return;
    const UINT hit = captured ? HTCLIENT
                              : static_cast<UINT>(SendMessageW(target, WM_NCHITTEST, 0,
                                                               MAKELPARAM(screen.x, screen.y)));
    if (!captured && !IsWindowEnabled(GetAncestor(target, GA_ROOT)))
        return;  // a window disabled by a modal dialog takes no mouse
    if (!captured)
        SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(hit, message));
    if (down)
        ActivateOnPress(target, hit, message);
    if (down && button != MouseButton::None) {
        const DWORD now = GetTickCount();
        const bool wanted = (GetClassLongPtrW(target, GCL_STYLE) & CS_DBLCLKS) != 0;
        std::lock_guard lock(platform::ClockWaitMutex());
        message = WithDoubleClick(target, message, screen, now, wanted);
    }
    WPARAM keys;
    {
        std::lock_guard lock(platform::ClockWaitMutex());
        keys = Pointer().buttons;
    }
    if (GetKeyState(VK_SHIFT) < 0)
        keys |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        keys |= MK_CONTROL;
    if (hit == HTCLIENT || captured) {
        POINT client = screen;
        ScreenToClient(target, &client);
        PostMessageW(target, message, keys, MAKELPARAM(client.x, client.y));
    } else {
        PostMessageW(target, message + (WM_NCMOUSEMOVE - WM_MOUSEMOVE), hit,
                     MAKELPARAM(screen.x, screen.y));
    }
}

}  // namespace platform::user

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(platform::ClockWaitMutex());
    *point = Pointer().position;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    std::lock_guard lock(platform::ClockWaitMutex());
    Pointer().position = {x, y};
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    std::lock_guard lock(platform::ClockWaitMutex());
    const HCURSOR previous = Pointer().cursor;
    Pointer().cursor = cursor;
    return previous;
}

HCURSOR GetCursor() {
    std::lock_guard lock(platform::ClockWaitMutex());
    return Pointer().cursor;
}

int ShowCursor(BOOL show) {
    std::lock_guard lock(platform::ClockWaitMutex());
    return Pointer().showCount += show ? 1 : -1;
}

UINT GetDoubleClickTime() {
    return 500;
}
