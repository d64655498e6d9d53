// The progress bar: a position within a range shown as a filled part of the bar, in blocks
// or smooth (PBS_SMOOTH), across or upwards (PBS_VERTICAL).
#include <commctrl.h>

#include <algorithm>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"

namespace platform::user {
namespace {

struct ProgressState {
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT;
    COLORREF background = CLR_DEFAULT;
};

int SetPosition(HWND hwnd, ProgressState& state, long long value) {
    const int previous = state.position;
    state.position = static_cast<int>(std::clamp<long long>(value, state.low, state.high));
    if (state.position != previous)
        InvalidateRect(hwnd, nullptr, FALSE);
    return previous;
}

LRESULT SetRange(HWND hwnd, ProgressState& state, int low, int high) {
    const LRESULT previous = MAKELONG(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
    state.low = low;
    state.high = std::max(low, high);
    state.position = std::clamp(state.position, state.low, state.high);
    InvalidateRect(hwnd, nullptr, FALSE);
    return previous;
}

COLORREF SetColour(HWND hwnd, COLORREF& colour, LPARAM value) {
    const COLORREF previous = colour;
    colour = static_cast<COLORREF>(value);
    InvalidateRect(hwnd, nullptr, FALSE);
    return previous;
}

LRESULT Handle(HWND hwnd, ProgressState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case PBM_SETRANGE:
            return SetRange(hwnd, state, LOWORD(lParam), HIWORD(lParam));
        case PBM_SETRANGE32:
            return SetRange(hwnd, state, static_cast<int>(wParam), static_cast<int>(lParam));
        case PBM_GETRANGE:
            if (lParam) {
                auto* range = reinterpret_cast<PBRANGE*>(lParam);
                range->iLow = state.low;
                range->iHigh = state.high;
            }
            return wParam ? state.low : state.high;
        case PBM_SETPOS:
            return SetPosition(hwnd, state, static_cast<int>(wParam));
        case PBM_DELTAPOS:
            return SetPosition(hwnd, state,
                               static_cast<long long>(state.position) + static_cast<int>(wParam));
        case PBM_GETPOS:
            return state.position;
        case PBM_SETSTEP: {
            const int previous = state.step;
            state.step = static_cast<int>(wParam);
            return previous;
        }
        case PBM_STEPIT: {
            // Stepping past the end starts again from the other end.
            long long next = static_cast<long long>(state.position) + state.step;
            if (next > state.high)
                next = state.low + (next - state.high);
            else if (next < state.low)
                next = state.high - (state.low - next);
            return SetPosition(hwnd, state, next);
        }
        case PBM_SETBARCOLOR:
            return SetColour(hwnd, state.bar, lParam);
        case PBM_SETBKCOLOR:
            return SetColour(hwnd, state.background, lParam);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

HBRUSH BrushOf(COLORREF colour, int systemColour) {
    return colour == CLR_DEFAULT ? GetSysColorBrush(systemColour) : CreateSolidBrush(colour);
}

void ReleaseBrush(HBRUSH brush, COLORREF colour) {
    if (colour != CLR_DEFAULT)
        DeleteObject(brush);
}

void Paint(HWND hwnd, ProgressState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT inside = client;
    DrawEdge(hdc, &inside, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const HBRUSH background = BrushOf(state.background, COLOR_BTNFACE);
    FillRect(hdc, &inside, background);
    ReleaseBrush(background, state.background);
    const int range = state.high - state.low;
    if (range <= 0 || state.position == state.low)
        return;
    const bool vertical = StyleOf(hwnd) & PBS_VERTICAL;
    const int length = vertical ? inside.bottom - inside.top : inside.right - inside.left;
    const int filled = MulDiv(state.position - state.low, length, range);
    const HBRUSH bar = BrushOf(state.bar, COLOR_HIGHLIGHT);
    const bool smooth = StyleOf(hwnd) & PBS_SMOOTH;
    const int across = vertical ? inside.right - inside.left : inside.bottom - inside.top;
    const int block = smooth ? filled : std::max(2, across * 2 / 3);
    for (int done = 0; done < filled; done += block + (smooth ? 0 : 2)) {
        const int size = std::min(block, filled - done);
        const RECT part =
            vertical
                ? RECT{inside.left, inside.bottom - done - size, inside.right, inside.bottom - done}
                : RECT{inside.left + done, inside.top, inside.left + done + size, inside.bottom};
        FillRect(hdc, &part, bar);
    }
    ReleaseBrush(bar, state.bar);
}

}  // namespace

void RegisterProgressClass() {
    RegisterControlClass(PROGRESS_CLASSW, ControlProc<ProgressState, Handle, Paint>, CS_PARENTDC);
}

}  // namespace platform::user
