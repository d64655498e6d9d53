// Scroll bars: range, page and position (SCROLLINFO), drawn with arrows, track and thumb; the
// control sends WM_HSCROLL or WM_VSCROLL to its parent, a window's own bar to the window.
#include "user/scroll_bar.h"

#include <algorithm>

#include <platform_extensions.h>

#include "user/control_classes.h"
#include "user/control_support.h"
#include "user/window.h"

namespace platform::user {
namespace {

struct ScrollState {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
    int dragOffset = -1;  // where in the thumb the mouse holds it; -1 when not dragging
};

// The highest position: max - page + 1 with a page, else max.
int MaximumPosition(const SCROLLINFO& info) {
    return info.nPage ? std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1)
                      : info.nMax;
}

void Merge(SCROLLINFO& into, const SCROLLINFO& from) {
    if (from.fMask & SIF_RANGE) {
        into.nMin = from.nMin;
        into.nMax = std::max(from.nMin, from.nMax);
    }
    if (from.fMask & SIF_PAGE)
        into.nPage = std::min<UINT>(from.nPage, static_cast<UINT>(into.nMax - into.nMin + 1));
    if (from.fMask & SIF_POS)
        into.nPos = from.nPos;
    into.nPos = std::clamp(into.nPos, into.nMin, MaximumPosition(into));
}

void Copy(SCROLLINFO& to, const SCROLLINFO& from) {
    if (to.fMask & SIF_RANGE) {
        to.nMin = from.nMin;
        to.nMax = from.nMax;
    }
    if (to.fMask & SIF_PAGE)
        to.nPage = from.nPage;
    if (to.fMask & SIF_POS)
        to.nPos = from.nPos;
    if (to.fMask & SIF_TRACKPOS)
        to.nTrackPos = from.nTrackPos;
}

struct Geometry {
    bool vertical;
    int length;      // of the whole bar along its direction
    int arrow;       // the length of each arrow button
    int thumbStart;  // from the bar's start
    int thumbLength;
};

Geometry GeometryOf(const RECT& area, bool vertical, const SCROLLINFO& info) {
    Geometry g{vertical,
               vertical ? static_cast<int>(area.bottom - area.top)
                        : static_cast<int>(area.right - area.left),
               0, 0, 0};
    const int thickness = vertical ? area.right - area.left : area.bottom - area.top;
    g.arrow = std::min(thickness, g.length / 2);
    const int track = g.length - 2 * g.arrow;
    const int range = info.nMax - info.nMin + 1;
    g.thumbLength = info.nPage ? std::max(std::min(8, track),
                                          MulDiv(track, static_cast<int>(info.nPage), range))
                               : std::min(thickness, track);
    const int travel = track - g.thumbLength;
    const int span = MaximumPosition(info) - info.nMin;
    g.thumbStart = g.arrow + (span > 0 ? MulDiv(travel, info.nPos - info.nMin, span) : 0);
    return g;
}

RECT Part(const RECT& area, const Geometry& g, int from, int to) {
    return g.vertical ? RECT{area.left, area.top + from, area.right, area.top + to}
                      : RECT{area.left + from, area.top, area.left + to, area.bottom};
}

void Draw(HDC hdc, const RECT& area, bool vertical, const SCROLLINFO& info, bool enabled) {
    const Geometry g = GeometryOf(area, vertical, info);
    FillRect(hdc, &area, GetSysColorBrush(COLOR_SCROLLBAR));
    const UINT inactive = enabled ? 0 : DFCS_INACTIVE;
    RECT first = Part(area, g, 0, g.arrow);
    RECT second = Part(area, g, g.length - g.arrow, g.length);
    DrawFrameControl(hdc, &first, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
    DrawFrameControl(hdc, &second, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
    if (enabled && info.nMax > info.nMin && g.length > 2 * g.arrow) {
        RECT thumb = Part(area, g, g.thumbStart, g.thumbStart + g.thumbLength);
        DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

// The scroll request of a press at `offset` along the bar.
WORD RequestAt(const Geometry& g, int offset) {
    if (offset < g.arrow)
        return SB_LINEUP;
    if (offset >= g.length - g.arrow)
        return SB_LINEDOWN;
    if (offset < g.thumbStart)
        return SB_PAGEUP;
    if (offset >= g.thumbStart + g.thumbLength)
        return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

// The position that a thumb dragged to `thumbStart` stands for.
int PositionForThumb(const Geometry& g, const SCROLLINFO& info, int thumbStart) {
    const int travel = g.length - 2 * g.arrow - g.thumbLength;
    const int span = MaximumPosition(info) - info.nMin;
    if (travel <= 0)
        return info.nMin;
    return std::clamp(info.nMin + MulDiv(thumbStart - g.arrow, span, travel), info.nMin,
                      MaximumPosition(info));
}

bool IsVerticalControl(HWND hwnd) {
    return (StyleOf(hwnd) & SBS_VERT) != 0;
}

void SendScroll(HWND control, WORD request, int position) {
    const UINT message = IsVerticalControl(control) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(GetParent(control), message, MAKEWPARAM(request, static_cast<WORD>(position)),
                 reinterpret_cast<LPARAM>(control));
}

int OffsetAlong(HWND hwnd, LPARAM lParam) {
    return IsVerticalControl(hwnd) ? static_cast<SHORT>(HIWORD(lParam))
                                   : static_cast<SHORT>(LOWORD(lParam));
}

LRESULT HandleMouse(HWND hwnd, ScrollState& state, UINT message, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    const Geometry g = GeometryOf(client, IsVerticalControl(hwnd), state.info);
    const int offset = OffsetAlong(hwnd, lParam);
    switch (message) {
        case WM_LBUTTONDOWN: {
            SetCapture(hwnd);
            const WORD request = RequestAt(g, offset);
            if (request == SB_THUMBTRACK)
                state.dragOffset = offset - g.thumbStart;
            else
                SendScroll(hwnd, request, 0);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (state.dragOffset >= 0) {
                state.info.nTrackPos = PositionForThumb(g, state.info, offset - state.dragOffset);
                SendScroll(hwnd, SB_THUMBTRACK, state.info.nTrackPos);
            }
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() != hwnd)
                return 0;
            ReleaseCapture();
            if (state.dragOffset >= 0) {
                state.dragOffset = -1;
                SendScroll(hwnd, SB_THUMBPOSITION, state.info.nTrackPos);
            }
            SendScroll(hwnd, SB_ENDSCROLL, 0);
            return 0;
        default:
            return 0;
    }
}

void Paint(HWND hwnd, ScrollState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    Draw(hdc, client, IsVerticalControl(hwnd), state.info, IsWindowEnabled(hwnd));
}

LRESULT HandleScrollBar(HWND hwnd, ScrollState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return HandleMouse(hwnd, state, WM_LBUTTONDOWN, lParam);
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            return HandleMouse(hwnd, state, message, lParam);
        case WM_CAPTURECHANGED:
            state.dragOffset = -1;
            return 0;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_UP:
                case VK_LEFT:
                    SendScroll(hwnd, SB_LINEUP, 0);
                    break;
                case VK_DOWN:
                case VK_RIGHT:
                    SendScroll(hwnd, SB_LINEDOWN, 0);
                    break;
                case VK_PRIOR:
                    SendScroll(hwnd, SB_PAGEUP, 0);
                    break;
                case VK_NEXT:
                    SendScroll(hwnd, SB_PAGEDOWN, 0);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case SBM_SETSCROLLINFO: {
            const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
            if (!info)
                return state.info.nPos;
            Merge(state.info, *info);
            if (wParam)
                InvalidateRect(hwnd, nullptr, TRUE);
            return state.info.nPos;
        }
        case SBM_GETSCROLLINFO:
            if (!lParam)
                return FALSE;
            Copy(*reinterpret_cast<SCROLLINFO*>(lParam), state.info);
            return TRUE;
        case SBM_SETPOS: {
            const int previous = state.info.nPos;
            const SCROLLINFO change{sizeof change, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
            Merge(state.info, change);
            if (lParam)
                InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case SBM_GETPOS:
            return state.info.nPos;
        case SBM_SETRANGE: {
            const int previous = state.info.nPos;
            const SCROLLINFO change{sizeof change,
                                    SIF_RANGE,
                                    static_cast<int>(wParam),
                                    static_cast<int>(lParam),
                                    0,
                                    0,
                                    0};
            Merge(state.info, change);
            return previous;
        }
        case SBM_GETRANGE:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = state.info.nMin;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = state.info.nMax;
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

bool IsWindowBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT;
}

// A window's scroll bar shows only while there is something to scroll, unless
// SIF_DISABLENOSCROLL keeps it.
void ShowWhenNeeded(HWND hwnd, int bar, const SCROLLINFO& info, UINT mask) {
    const bool needed = info.nPage ? info.nMax - info.nMin + 1 > static_cast<int>(info.nPage)
                                   : info.nMax > info.nMin;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const LONG_PTR flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (needed == ((style & flag) != 0) || (!needed && (mask & SIF_DISABLENOSCROLL)))
        return;
    SetWindowLongPtrW(hwnd, GWL_STYLE, needed ? style | flag : style & ~flag);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

void PaintWindowScrollBar(HWND hwnd, HDC hdc, int bar, const RECT& area) {
    const auto window = PeekWindowObject(hwnd);
    if (!window || area.right <= area.left || area.bottom <= area.top)
        return;
    SCROLLINFO info;
    {
        std::lock_guard lock(WindowLock());
        info = window->scrollBars[bar];
    }
    Draw(hdc, area, bar == SB_VERT, info, IsWindowEnabled(hwnd));
}

void PressWindowScrollBar(HWND hwnd, int bar, POINT screen) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return;
    RECT client;
    SCROLLINFO info;
    {
        std::lock_guard lock(WindowLock());
        client = ScreenClientRect(*window);
        info = window->scrollBars[bar];
    }
    const RECT area = bar == SB_VERT
                          ? RECT{client.right, client.top,
                                 client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom}
                          : RECT{client.left, client.bottom, client.right,
                                 client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    const Geometry g = GeometryOf(area, bar == SB_VERT, info);
    const int offset = bar == SB_VERT ? screen.y - area.top : screen.x - area.left;
    WORD request = RequestAt(g, offset);
    if (request == SB_THUMBTRACK)
        return;
    SendMessageW(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, request, 0);
    SendMessageW(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, 0);
}

void RegisterScrollBarClass() {
    RegisterControlClass(WC_SCROLLBARW, ControlProc<ScrollState, HandleScrollBar, Paint>);
}

}  // namespace platform::user

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info)
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(
            SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    const auto window = platform::user::FindWindowObject(hwnd);
    if (!window || !platform::user::IsWindowBar(bar))
        return 0;
    SCROLLINFO merged;
    {
        std::lock_guard lock(platform::user::WindowLock());
        platform::user::Merge(window->scrollBars[bar], *info);
        merged = window->scrollBars[bar];
    }
    platform::user::ShowWhenNeeded(hwnd, bar, merged, info->fMask);
    const int position = merged.nPos;
    if (redraw)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    return position;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!info)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (bar == SB_CTL)
        return static_cast<BOOL>(
            SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    const auto window = platform::user::FindWindowObject(hwnd);
    if (!window || !platform::user::IsWindowBar(bar))
        return FALSE;
    std::lock_guard lock(platform::user::WindowLock());
    platform::user::Copy(*info, window->scrollBars[bar]);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    SCROLLINFO previous{sizeof previous, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &previous);
    const SCROLLINFO change{sizeof change, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &change, redraw);
    return previous.nPos;
}

int GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    const SCROLLINFO change{sizeof change, SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &change, redraw);
    return TRUE;
}
