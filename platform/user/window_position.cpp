// Showing, enabling, placing and measuring windows; coordinates between windows.
#include <algorithm>

#include <platform_extensions.h>
#include <windows.h>

#include "user/desktop_front.h"
#include "user/input_state.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/posted_position.h"
#include "user/window.h"
#include "user/window_events.h"

using namespace platform::user;

namespace {

void Restack(const std::shared_ptr<Window>& window, HWND insertAfter) {
    std::lock_guard lock(WindowLock());
    const auto parent = window->IsChild() ? PeekWindowObject(window->parent) : nullptr;
    if (!parent && window->messageOnly)
        return;
    std::vector<HWND>& siblings = parent ? parent->children : TopLevelWindows();
    std::erase(siblings, window->handle);
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        siblings.insert(siblings.begin(), window->handle);
    } else if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(window->handle);
    } else {
        const auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
        siblings.insert(at == siblings.end() ? at : at + 1, window->handle);
    }
}

// The area a child covered in its parent, repainted there when it moves or hides.
void ExposeInParent(const Window& window, const RECT& area) {
    if (window.IsChild() && window.parent)
        InvalidateRect(window.parent, &area, TRUE);
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return FALSE;
    if ((flags & SWP_ASYNCWINDOWPOS) && window->threadId != GetCurrentThreadId())
        return PostPosition(window->threadId, {hwnd, insertAfter, x, y, cx, cy,
                                               flags & ~static_cast<UINT>(SWP_ASYNCWINDOWPOS)});
    flags &= ~static_cast<UINT>(SWP_ASYNCWINDOWPOS);
    RECT before;
    bool wasVisible;
    {
        std::lock_guard lock(WindowLock());
        before = window->rect;
        wasVisible = (window->style & WS_VISIBLE) != 0;
    }
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        pos.x = before.left;
        pos.y = before.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = before.right - before.left;
        pos.cy = before.bottom - before.top;
    }
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    const RECT after{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    const bool moved = after.left != before.left || after.top != before.top;
    const bool sized = after.right - after.left != before.right - before.left ||
                       after.bottom - after.top != before.bottom - before.top;
    bool visible = wasVisible;
    {
        std::lock_guard lock(WindowLock());
        window->rect = after;
        if (pos.flags & SWP_SHOWWINDOW)
            window->style |= WS_VISIBLE;
        if (pos.flags & SWP_HIDEWINDOW)
            window->style &= ~WS_VISIBLE;
        visible = (window->style & WS_VISIBLE) != 0;
    }
    if (!(pos.flags & SWP_NOZORDER))
        Restack(window, pos.hwndInsertAfter);
    const RECT clientBefore = window->client;
    if (sized || (pos.flags & SWP_FRAMECHANGED)) {
        if (!window->IsChild() && window->surface)
            ResizeSurface(hwnd);
        RecalculateClient(hwnd);
    }
    if (!(pos.flags & SWP_NOREDRAW)) {
        if (wasVisible && (!visible || moved || sized))
            ExposeInParent(*window, before);
        if (visible && (!wasVisible || moved || sized || (pos.flags & SWP_FRAMECHANGED)))
            RedrawWindow(hwnd, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (!sized &&
        window->client.right - window->client.left == clientBefore.right - clientBefore.left &&
        window->client.bottom - window->client.top == clientBefore.bottom - clientBefore.top)
        pos.flags |= SWP_NOCLIENTSIZE;
    if (!moved)
        pos.flags |= SWP_NOCLIENTMOVE;
    if (!sized)
        pos.flags |= SWP_NOSIZE;
    if (!moved)
        pos.flags |= SWP_NOMOVE;
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (!visible && wasVisible && GetActiveWindow() == hwnd)
        ActivateNextWindow(hwnd);
    if (visible && !window->IsChild() && !window->messageOnly)
        StartDesktopFront();
    WindowEvents().Changed(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int command) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return FALSE;
    if (command < SW_HIDE || command > SW_SHOWDEFAULT)
        return platform::Fail(ERROR_INVALID_SHOWWIN_COMMAND);
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    const bool minimize =
        command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    const bool maximize = command == SW_SHOWMAXIMIZED;
    const bool restore = command == SW_RESTORE && (window->style & (WS_MINIMIZE | WS_MAXIMIZE));
    if (!wasVisible)
        SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
    UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE;
    RECT placed = window->rect;
    if (minimize || maximize || restore) {
        std::lock_guard lock(WindowLock());
        if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            window->restoredRect = window->rect;
        window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        if (minimize) {
            window->style |= WS_MINIMIZE;
            placed = {-32000, -32000, -32000 + 160, -32000 + 28};
        } else if (maximize) {
            window->style |= WS_MAXIMIZE;
            const RECT frame = FrameInsets(window->style, window->exStyle, false);
            placed = {-frame.left, -frame.top, GetSystemMetrics(SM_CXSCREEN) + frame.right,
                      GetSystemMetrics(SM_CYSCREEN) + frame.bottom};
        } else {
            placed = window->restoredRect;
        }
    } else {
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    }
    SetWindowPos(hwnd, nullptr, placed.left, placed.top, placed.right - placed.left,
                 placed.bottom - placed.top, flags);
    if (minimize || maximize || restore) {
        RECT client;
        GetClientRect(hwnd, &client);
        const WPARAM kind = minimize ? SIZE_MINIMIZED : maximize ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
    }
    const bool activates = !window->IsChild() && command != SW_SHOWNA &&
                           command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE &&
                           !minimize && !(window->exStyle & WS_EX_NOACTIVATE);
    if (activates && window->threadId == GetCurrentThreadId())
        SetActiveWindow(hwnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    const auto window = PeekWindowObject(hwnd);
    return window && IsShown(*window);
}

BOOL IsIconic(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return FALSE;
    bool wasDisabled;
    {
        std::lock_guard lock(WindowLock());
        wasDisabled = (window->style & WS_DISABLED) != 0;
        if (wasDisabled == !enable)
            return wasDisabled;
        window->style = enable ? window->style & ~WS_DISABLED : window->style | WS_DISABLED;
    }
    if (!enable) {
        const HWND focus = GetFocus();
        if (focus == hwnd || IsChild(hwnd, focus))
            SetFocus(nullptr);
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    SendMessageW(hwnd, WM_ENABLE, enable, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const auto window = PeekWindowObject(hwnd);
    return window && !(window->style & WS_DISABLED);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    const auto window = FindWindowObject(hwnd);
    if (!window || !rect)
        return FALSE;
    *rect = ScreenRect(*window);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    const auto window = FindWindowObject(hwnd);
    if (!window || !rect)
        return FALSE;
    std::lock_guard lock(WindowLock());
    *rect = {0, 0, window->client.right - window->client.left,
             window->client.bottom - window->client.top};
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const RECT insets = FrameInsets(style, exStyle, false);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT origin{};
    for (const auto& [hwnd, sign] : {std::pair{from, 1}, std::pair{to, -1}}) {
        if (!hwnd || hwnd == DesktopWindow())
            continue;
        const auto window = FindWindowObject(hwnd);
        if (!window)
            return 0;
        const RECT client = ScreenClientRect(*window);
        origin.x += sign * client.left;
        origin.y += sign * client.top;
    }
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += origin.x;
        points[i].y += origin.y;
    }
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(origin.x, origin.y);
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    if (!point || !FindWindowObject(hwnd))
        return FALSE;
    MapWindowPoints(hwnd, nullptr, point, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    if (!point || !FindWindowObject(hwnd))
        return FALSE;
    MapWindowPoints(nullptr, hwnd, point, 1);
    return TRUE;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    const auto window = FindWindowObject(parent);
    if (!window)
        return nullptr;
    std::lock_guard lock(WindowLock());
    RECT client{0, 0, window->client.right - window->client.left,
                window->client.bottom - window->client.top};
    if (!PtInRect(&client, point))
        return nullptr;
    for (HWND child : window->children) {
        const auto object = PeekWindowObject(child);
        if (object && PtInRect(&object->rect, point))
            return child;
    }
    return parent;
}

HWND WindowFromPoint(POINT point) {
    return WindowAtScreenPoint(point, false);
}
