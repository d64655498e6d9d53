// What the standard controls share: their state in the window's extra bytes, the font they were
// given, notifications to the parent and the colours the parent chooses.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace platform::user {

// Extra bytes of every control class: the control's state and its font.
constexpr int kControlStateSlot = 0;
constexpr int kControlFontSlot = sizeof(LONG_PTR);
constexpr int kControlExtraBytes = 2 * sizeof(LONG_PTR);

// Registers a control class of the window system.
void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT classStyle = CS_DBLCLKS | CS_PARENTDC,
                          LPCWSTR cursor = IDC_ARROW);

// The control's state, made at WM_NCCREATE and freed at WM_NCDESTROY by ControlProc.
template <typename State>
State* StateOf(HWND hwnd) {
    return reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, kControlStateSlot));
}

// WM_SETFONT: keeps the font, and redraws when lParam asks.
void SetFont(HWND hwnd, WPARAM font, LPARAM lParam);
// The font the control was given, or the dialog font's stand-in.
HFONT ControlFont(HWND hwnd);

// Paints a control: the DC of BeginPaint (or the one WM_PRINTCLIENT gives) with its font
// selected; `paint` draws.
template <typename Paint>
LRESULT PaintControl(HWND hwnd, WPARAM printDc, Paint paint) {
    PAINTSTRUCT ps{};
    const HDC hdc = printDc ? reinterpret_cast<HDC>(printDc) : BeginPaint(hwnd, &ps);
    const HGDIOBJ previous = SelectObject(hdc, ControlFont(hwnd));
    paint(hdc);
    SelectObject(hdc, previous);
    if (!printDc)
        EndPaint(hwnd, &ps);
    return 0;
}

// A control's procedure: its state lives from WM_NCCREATE to WM_NCDESTROY; the font it is given
// (WM_SETFONT, WM_GETFONT), painting with `Paint` (the whole client area, so no erasing) are
// common; `Handle` answers the rest and also sees WM_SETFONT.
template <typename State, LRESULT (*Handle)(HWND, State&, UINT, WPARAM, LPARAM),
          void (*Paint)(HWND, State&, HDC)>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, kControlStateSlot, reinterpret_cast<LONG_PTR>(new State{}));
    State* state = StateOf<State>(hwnd);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
        case WM_PRINTCLIENT:
            return PaintControl(hwnd, message == WM_PRINTCLIENT ? wParam : 0,
                                [&](HDC hdc) { Paint(hwnd, *state, hdc); });
        case WM_ERASEBKGND:
            return TRUE;
        case WM_GETFONT:
            return GetWindowLongPtrW(hwnd, kControlFontSlot);
        case WM_SETFONT:
            SetFont(hwnd, wParam, lParam);
            break;
        default:
            break;
    }
    const LRESULT result = Handle(hwnd, *state, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, kControlStateSlot, 0);
        delete state;
    }
    return result;
}

// WM_COMMAND with the control's id and `code` to its parent.
void NotifyParent(HWND control, WORD code);
// WM_NOTIFY to the parent with the header filled from the control and `code`; the parent's
// answer.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);
// Asks the parent for the control's colours (WM_CTLCOLOR*), which it sets in `hdc`; the
// system's when the parent gives none.
HBRUSH ParentBrush(HWND control, HDC hdc, UINT ctlColorMessage);
// Asks the parent to draw an owner-drawn item (WM_DRAWITEM).
void AskParentToDraw(HWND control, HDC hdc, UINT type, UINT itemId, UINT state, const RECT& rect,
                     ULONG_PTR itemData = 0);

// The client point of a mouse message's lParam, and whether it lies in the client area.
POINT PointOf(LPARAM lParam);
bool IsInClient(HWND hwnd, LPARAM lParam);

std::u16string TextOf(HWND hwnd);
LONG_PTR StyleOf(HWND hwnd);
// The group of `control` among its siblings, in z-order: from the WS_GROUP one at or before it
// up to the next WS_GROUP.
std::vector<HWND> GroupOf(HWND control);
// The DrawTextW flags a window's right-to-left reading order asks for.
UINT ReadingOrderFlags(HWND hwnd);
// The height of a line of text in the control's font.
int LineHeight(HWND hwnd);

}  // namespace platform::user
