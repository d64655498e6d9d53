// The track bar: a thumb on a channel between a minimum and a maximum. The user's moves are
// reported to the parent with WM_HSCROLL (WM_VSCROLL for TBS_VERT) and the TB_* codes; the
// program's moves (TBM_SETPOS) are not.
#include <commctrl.h>

#include <algorithm>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"

namespace platform::user {
namespace {

constexpr int kThumbBreadth = 11;  // along the channel
constexpr int kEndMargin = 8;      // from the control's ends to the channel's
constexpr int kTickLength = 3;

struct TrackBarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int pageSize = 20;
    int lineSize = 1;
    int tickFrequency = 1;
    bool dragging = false;
    bool paging = false;
};

bool IsVertical(HWND hwnd) {
    return StyleOf(hwnd) & TBS_VERT;
}

// The channel's extent along the control, from the first to the last thumb centre.
void ChannelSpan(HWND hwnd, int& first, int& last) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int length = IsVertical(hwnd) ? client.bottom : client.right;
    first = kEndMargin + kThumbBreadth / 2;
    last = std::max(first, length - kEndMargin - kThumbBreadth / 2 - 1);
}

int CentreOf(HWND hwnd, const TrackBarState& state, int value) {
    int first, last;
    ChannelSpan(hwnd, first, last);
    const int range = state.maximum - state.minimum;
    if (range <= 0)
        return first;
    return first + MulDiv(value - state.minimum, last - first, range);
}

int ValueAt(HWND hwnd, const TrackBarState& state, POINT point) {
    int first, last;
    ChannelSpan(hwnd, first, last);
    const int along = IsVertical(hwnd) ? point.y : point.x;
    if (last == first)
        return state.minimum;
    const int value =
        state.minimum + MulDiv(along - first, state.maximum - state.minimum, last - first);
    return std::clamp(value, state.minimum, state.maximum);
}

RECT ThumbRect(HWND hwnd, const TrackBarState& state) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int centre = CentreOf(hwnd, state, state.position);
    const int across = IsVertical(hwnd) ? client.right : client.bottom;
    const int thickness = std::min(across - 4, 21);
    const int start = (across - thickness) / 2;
    if (IsVertical(hwnd))
        return {start, centre - kThumbBreadth / 2, start + thickness,
                centre + kThumbBreadth / 2 + 1};
    return {centre - kThumbBreadth / 2, start, centre + kThumbBreadth / 2 + 1, start + thickness};
}

void Notify(HWND hwnd, const TrackBarState& state, WORD code) {
    const WORD position =
        code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? static_cast<WORD>(state.position) : 0;
    SendMessageW(GetParent(hwnd), IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(hwnd));
}

void MoveTo(HWND hwnd, TrackBarState& state, int value) {
    value = std::clamp(value, state.minimum, state.maximum);
    if (value != state.position) {
        state.position = value;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

// A user's move by a key or a click on the channel.
void UserMove(HWND hwnd, TrackBarState& state, WORD code) {
    switch (code) {
        case TB_LINEUP:
            MoveTo(hwnd, state, state.position - state.lineSize);
            break;
        case TB_LINEDOWN:
            MoveTo(hwnd, state, state.position + state.lineSize);
            break;
        case TB_PAGEUP:
            MoveTo(hwnd, state, state.position - state.pageSize);
            break;
        case TB_PAGEDOWN:
            MoveTo(hwnd, state, state.position + state.pageSize);
            break;
        case TB_TOP:
            MoveTo(hwnd, state, state.minimum);
            break;
        default:
            MoveTo(hwnd, state, state.maximum);
            break;
    }
    Notify(hwnd, state, code);
}

bool KeyCode(WPARAM key, WORD& code) {
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            code = TB_LINEUP;
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            code = TB_LINEDOWN;
            return true;
        case VK_PRIOR:
            code = TB_PAGEUP;
            return true;
        case VK_NEXT:
            code = TB_PAGEDOWN;
            return true;
        case VK_HOME:
            code = TB_TOP;
            return true;
        case VK_END:
            code = TB_BOTTOM;
            return true;
        default:
            return false;
    }
}

void SetRange(HWND hwnd, TrackBarState& state, int minimum, int maximum, BOOL redraw) {
    state.minimum = minimum;
    state.maximum = std::max(minimum, maximum);
    state.position = std::clamp(state.position, state.minimum, state.maximum);
    if (redraw)
        InvalidateRect(hwnd, nullptr, FALSE);
}

void PressButton(HWND hwnd, TrackBarState& state, POINT point) {
    SetFocus(hwnd);
    SetCapture(hwnd);
    const RECT thumb = ThumbRect(hwnd, state);
    if (PtInRect(&thumb, point)) {
        state.dragging = true;
        return;
    }
    state.paging = true;
    const int along = IsVertical(hwnd) ? point.y : point.x;
    UserMove(hwnd, state, along < CentreOf(hwnd, state, state.position) ? TB_PAGEUP : TB_PAGEDOWN);
}

void ReleaseButton(HWND hwnd, TrackBarState& state) {
    if (!state.dragging && !state.paging)
        return;
    if (state.dragging)
        Notify(hwnd, state, TB_THUMBPOSITION);
    state.dragging = state.paging = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    Notify(hwnd, state, TB_ENDTRACK);
}

LRESULT Handle(HWND hwnd, TrackBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TBM_GETPOS:
            return state.position;
        case TBM_GETRANGEMIN:
            return state.minimum;
        case TBM_GETRANGEMAX:
            return state.maximum;
        case TBM_SETPOS:
            state.position = std::clamp(static_cast<int>(lParam), state.minimum, state.maximum);
            if (wParam)
                InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case TBM_SETRANGE:
            SetRange(hwnd, state, static_cast<SHORT>(LOWORD(lParam)),
                     static_cast<SHORT>(HIWORD(lParam)), static_cast<BOOL>(wParam));
            return 0;
        case TBM_SETRANGEMIN:
            SetRange(hwnd, state, static_cast<int>(lParam), state.maximum,
                     static_cast<BOOL>(wParam));
            return 0;
        case TBM_SETRANGEMAX:
            SetRange(hwnd, state, state.minimum, static_cast<int>(lParam),
                     static_cast<BOOL>(wParam));
            return 0;
        case TBM_SETTICFREQ:
            state.tickFrequency = std::max(1, static_cast<int>(wParam));
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case TBM_SETPAGESIZE: {
            const int previous = state.pageSize;
            state.pageSize = static_cast<int>(lParam);
            return previous;
        }
        case TBM_GETPAGESIZE:
            return state.pageSize;
        case TBM_SETLINESIZE: {
            const int previous = state.lineSize;
            state.lineSize = static_cast<int>(lParam);
            return previous;
        }
        case TBM_GETLINESIZE:
            return state.lineSize;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_KEYDOWN: {
            WORD code;
            if (KeyCode(wParam, code) && IsWindowEnabled(hwnd))
                UserMove(hwnd, state, code);
            return 0;
        }
        case WM_KEYUP: {
            WORD code;
            if (KeyCode(wParam, code))
                Notify(hwnd, state, TB_ENDTRACK);
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (IsWindowEnabled(hwnd))
                PressButton(hwnd, state, PointOf(lParam));
            return 0;
        case WM_MOUSEMOVE:
            if (state.dragging) {
                const int value = ValueAt(hwnd, state, PointOf(lParam));
                if (value != state.position) {
                    MoveTo(hwnd, state, value);
                    Notify(hwnd, state, TB_THUMBTRACK);
                }
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            ReleaseButton(hwnd, state);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void DrawTicks(HWND hwnd, const TrackBarState& state, HDC hdc, const RECT& thumb) {
    if (!(StyleOf(hwnd) & TBS_AUTOTICKS) || (StyleOf(hwnd) & TBS_NOTICKS))
        return;
    const HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    const bool vertical = IsVertical(hwnd);
    const int across = (vertical ? thumb.right : thumb.bottom) + 2;
    auto tick = [&](int value) {
        const int at = CentreOf(hwnd, state, value);
        const RECT mark = vertical ? RECT{across, at, across + kTickLength, at + 1}
                                   : RECT{at, across, at + 1, across + kTickLength};
        FillRect(hdc, &mark, ink);
    };
    for (int value = state.minimum; value < state.maximum; value += state.tickFrequency)
        tick(value);
    tick(state.maximum);
}

void Paint(HWND hwnd, TrackBarState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC));
    int first, last;
    ChannelSpan(hwnd, first, last);
    const RECT thumb = ThumbRect(hwnd, state);
    const int middle =
        IsVertical(hwnd) ? (thumb.left + thumb.right) / 2 : (thumb.top + thumb.bottom) / 2;
    RECT channel = IsVertical(hwnd) ? RECT{middle - 2, first - 2, middle + 2, last + 3}
                                    : RECT{first - 2, middle - 2, last + 3, middle + 2};
    DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);
    RECT face = thumb;
    FillRect(hdc, &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(hdc, &face, EDGE_RAISED, BF_RECT);
    DrawTicks(hwnd, state, hdc, thumb);
    if (GetFocus() == hwnd)
        DrawFocusRect(hdc, &client);
}

}  // namespace

void RegisterTrackBarClass() {
    RegisterControlClass(TRACKBAR_CLASSW, ControlProc<TrackBarState, Handle, Paint>, CS_PARENTDC);
}

}  // namespace platform::user
