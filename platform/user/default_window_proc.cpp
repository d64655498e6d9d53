// DefWindowProcW: what the system does with the messages a window procedure leaves to it.
#include <algorithm>
#include <map>

#include <platform_extensions.h>
#include <windows.h>

#include "user/copy_text.h"
#include "user/nonclient.h"
#include "user/scroll_bar.h"
#include "user/window.h"
#include "user/window_events.h"

using namespace platform::user;

namespace {

// A caption drag: the mouse point where it began and the window's place then.
struct CaptionDrag {
    // The mouse position in screen coordinates at the press.
    POINT start;
    // The window rectangle at the press.
    RECT rect;
};

std::map<HWND, CaptionDrag>& Drags() {
    // Holds at most one drag per window; FollowDrag removes it on button up or capture loss.
    static std::map<HWND, CaptionDrag> drags;  // guarded by WindowLock()
    return drags;
}

LRESULT SetText(HWND hwnd, LPCWSTR text) {
    const auto window = PeekWindowObject(hwnd);
    {
        std::lock_guard lock(WindowLock());
        // The text is stored as a copy under the window lock.
        window->text = std::u16string(platform::WideView(text));
    }
    // Only a window with a full caption redraws its frame, where the title is shown.
    if ((window->style & WS_CAPTION) == WS_CAPTION)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    WindowEvents().Changed(hwnd);
    return TRUE;
}

LRESULT GetText(HWND hwnd, WPARAM size, LPWSTR buffer) {
    // A null buffer or zero size gets 0. Otherwise a long text is cut to fit the buffer, and the
    // count copied is returned.
    if (!buffer || size == 0)
        return 0;
    const auto window = PeekWindowObject(hwnd);
    std::lock_guard lock(WindowLock());
    return static_cast<LRESULT>(CopyText(window->text, buffer, size));
}

// A class brush is a brush handle or a system colour index plus one.
HBRUSH ClassBrush(HWND hwnd) {
    const auto brush = static_cast<ULONG_PTR>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
    // Small values are colour indices plus one: COLOR_WINDOW + 1 (6) gives the brush for colour 5.
    // Anything larger is treated as a brush handle.
    if (brush && brush <= COLOR_MENUBAR + 1)
        return GetSysColorBrush(static_cast<int>(brush - 1));
    return reinterpret_cast<HBRUSH>(brush);
}

LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    const HBRUSH brush = ClassBrush(hwnd);
    // Answers 0 when the class has no brush, so the caller knows nothing was erased.
    if (!brush)
        return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, brush);
    return 1;
}

LRESULT ControlColor(UINT message, HDC hdc) {
    // Edits and list boxes get window colours; other controls and dialogs get the 3D face colour.
    const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(field ? COLOR_WINDOW : COLOR_3DFACE));
}

LRESULT SetCursorFor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const HWND parent = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
    // A child's parent decides first; a nonzero answer ends the handling.
    if (parent && SendMessageW(parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    const auto hit = static_cast<SHORT>(LOWORD(lParam));
    // The class cursor is used in the client area, and the arrow everywhere else. FALSE is
    // returned either way.
    if (hit == HTCLIENT) {
        const auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR));
        if (cursor)
            SetCursor(cursor);
        return FALSE;
    }
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return FALSE;
}

void PositionChanged(HWND hwnd, const WINDOWPOS& pos) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (!(pos.flags & SWP_NOCLIENTMOVE)) {
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        // WM_MOVE reports a child's client origin in its parent's coordinates, and a top-level
        // window's in screen coordinates.
        if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)
            ScreenToClient(GetParent(hwnd), &origin);
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    if (!(pos.flags & SWP_NOCLIENTSIZE)) {
        // The WM_SIZE kind follows the window's minimized or maximized state.
        const WPARAM kind = IsIconic(hwnd)   ? SIZE_MINIMIZED
                            : IsZoomed(hwnd) ? SIZE_MAXIMIZED
                                             : SIZE_RESTORED;
        SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
    }
}

LRESULT SystemCommand(HWND hwnd, WPARAM command) {
    // The low four bits of a system command are masked off before matching.
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            return SendMessageW(hwnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        default:
            return 0;
    }
}

LRESULT NonClientPress(HWND hwnd, WPARAM hit, LPARAM lParam) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    switch (hit) {
        case HTCLOSE:
            return SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        case HTMINBUTTON:
            return SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
        case HTMAXBUTTON:
            // The maximize button restores a maximized window and maximizes any other.
            return SendMessageW(hwnd, WM_SYSCOMMAND,
                                (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        case HTCAPTION: {
            RECT rect;
            GetWindowRect(hwnd, &rect);
            {
                std::lock_guard lock(WindowLock());
                // WM_NCLBUTTONDOWN carries screen coordinates, so the start point is saved in
                // screen coordinates.
                Drags()[hwnd] = {{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, rect};
            }
            SetCapture(hwnd);
            return 0;
        }
        case HTVSCROLL:
        case HTHSCROLL:
            PressWindowScrollBar(hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ,
                                 {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        default:
            return 0;
    }
}

// While the caption is dragged, the window follows the mouse.
bool FollowDrag(HWND hwnd, UINT message, LPARAM lParam) {
    CaptionDrag drag;
    {
        std::lock_guard lock(WindowLock());
        const auto found = Drags().find(hwnd);
        if (found == Drags().end())
            return false;
        // The drag is copied under the lock so the window can be moved after the lock is released.
        drag = found->second;
        if (message == WM_LBUTTONUP || message == WM_CAPTURECHANGED)
            Drags().erase(found);
    }
    // Losing the capture ends the drag where the window stands.
    if (message == WM_CAPTURECHANGED)
        return true;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Mouse messages carry client coordinates and are converted to screen coordinates to match the
    // start. For a start of (100, 50) at window (80, 40) and the mouse now at (130, 70), the
    // window moves to (110, 60).
    ClientToScreen(hwnd, &at);
    SetWindowPos(hwnd, nullptr, drag.rect.left + at.x - drag.start.x,
                 drag.rect.top + at.y - drag.start.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Capture is released only after the final move. The WM_CAPTURECHANGED that follows finds no
    // entry left.
    if (message == WM_LBUTTONUP)
        ReleaseCapture();
    return true;
}

// Messages a child leaves unanswered go to its parent (or a top-level window's owner).
LRESULT AskParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND parent = GetParent(hwnd);
    return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A handle with no window object gets 0 for every message.
    if (!FindWindowObject(hwnd))
        return 0;
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // A name given as a resource ordinal is not text and is skipped.
            if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
                SetText(hwnd, create->lpszName);
            return TRUE;
        }
        case WM_NCCALCSIZE: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            // The proposed rectangle shrinks by the frame the style and extended style give,
            // leaving the client area.
            const RECT insets =
                FrameInsets(static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                            static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), true);
            rect->left += insets.left;
            rect->top += insets.top;
            rect->right -= insets.right;
            rect->bottom -= insets.bottom;
            return 0;
        }
        case WM_NCHITTEST:
            return NonClientHitTest(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCPAINT:
            PaintNonClient(hwnd);
            return 0;
        case WM_NCACTIVATE:
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
            return TRUE;
        case WM_NCLBUTTONDOWN:
            return NonClientPress(hwnd, wParam, lParam);
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            FollowDrag(hwnd, message, lParam);
            return 0;
        case WM_SETTEXT:
            return SetText(hwnd, reinterpret_cast<LPCWSTR>(lParam));
        case WM_GETTEXT:
            return GetText(hwnd, wParam, reinterpret_cast<LPWSTR>(lParam));
        case WM_GETTEXTLENGTH: {
            const auto window = PeekWindowObject(hwnd);
            std::lock_guard lock(WindowLock());
            return static_cast<LRESULT>(window->text.size());
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        case WM_SETCURSOR:
            return SetCursorFor(hwnd, wParam, lParam);
        case WM_MOUSEACTIVATE:
            if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) {
                const LRESULT answer = AskParent(hwnd, message, wParam, lParam);
                if (answer)
                    return answer;
            }
            return MA_ACTIVATE;
        case WM_ACTIVATE:
            // Focus moves to the window only when it is activated while not minimized (high word
            // 0).
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
                SetFocus(hwnd);
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            return SystemCommand(hwnd, wParam);
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return ControlColor(message, reinterpret_cast<HDC>(wParam));
        case WM_WINDOWPOSCHANGED:
            PositionChanged(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            // A maximized window takes the whole screen, and tracking is limited to that size and
            // the system's minimum.
            limits->ptMaxSize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            limits->ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK),
                                      GetSystemMetrics(SM_CYMINTRACK)};
            limits->ptMaxTrackSize = limits->ptMaxSize;
            return 0;
        }
        case WM_HELP:
        case WM_CONTEXTMENU:
            // Top-level windows answer 0 to these; children pass them to their parent.
            return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)
                       ? AskParent(hwnd, message, wParam, lParam)
                       : 0;
        case WM_GETICON: {
            const auto window = PeekWindowObject(hwnd);
            std::lock_guard lock(WindowLock());
            // A nonzero wParam reads the large icon, and zero reads the small one.
            return reinterpret_cast<LRESULT>(wParam ? window->icon : window->iconSmall);
        }
        case WM_SETICON: {
            const auto window = PeekWindowObject(hwnd);
            std::lock_guard lock(WindowLock());
            HICON& slot = wParam ? window->icon : window->iconSmall;
            const HICON previous = slot;
            // The previous icon of that size is returned.
            slot = reinterpret_cast<HICON>(lParam);
            return reinterpret_cast<LRESULT>(previous);
        }
        default:
            // Any other message gets 0.
            return 0;
    }
}
