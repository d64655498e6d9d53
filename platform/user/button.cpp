// The button control: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, with their BM_* messages and BN_* notifications.
#include <algorithm>
#include <string>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"

namespace platform::user {
namespace {

// The per-window state of one button. `check` holds a BST_* value, and `pushed` is the drawn-down
// look, which is separate from the check. `image` is only stored and handed back by BM_SETIMAGE
// and BM_GETIMAGE; nothing here draws it.
struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    HANDLE image = nullptr;
};

// The low style bits hold the button type, and every type test below reads it through this.
UINT TypeOf(HWND hwnd) {
    return static_cast<UINT>(StyleOf(hwnd) & BS_TYPEMASK);
}

// BS_PUSHBOX and BS_USERBUTTON count as push buttons here, which only affects their dialog code.
bool IsPushType(UINT type) {
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX ||
           type == BS_USERBUTTON;
}

bool IsRadio(UINT type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsCheckBox(UINT type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

bool HasCheck(UINT type) {
    return IsRadio(type) || IsCheckBox(type);
}

// Double clicks are reported by radio and owner-drawn buttons and by those with BS_NOTIFY.
bool ReportsDoubleClicks(HWND hwnd) {
    const UINT type = TypeOf(hwnd);
    return IsRadio(type) || type == BS_OWNERDRAW || (StyleOf(hwnd) & BS_NOTIFY);
}

// Tells dialog navigation what kind of button this is. Group boxes answer as static text, and
// BS_DEFPUSHBUTTON is the only type reported as the default push button.
LRESULT DialogCode(HWND hwnd) {
    const UINT type = TypeOf(hwnd);
    if (type == BS_GROUPBOX)
        return DLGC_STATIC;
    if (type == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (IsPushType(type))
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadio(type))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}

// Repaints only on a change and without erasing, since each painter draws its whole client area
// itself.
void SetPushed(HWND hwnd, ButtonState& state, bool pushed) {
    if (state.pushed == pushed)
        return;
    state.pushed = pushed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Types without a check ignore the request. A two-state button cannot hold indeterminate:
// BST_INDETERMINATE (2) sent to a BS_AUTOCHECKBOX or a radio button is stored as BST_CHECKED (1).
void SetCheck(HWND hwnd, ButtonState& state, UINT check) {
    const UINT type = TypeOf(hwnd);
    if (!HasCheck(type))
        return;
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
        check = BST_CHECKED;
    if (state.check == check)
        return;
    state.check = check;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Unchecks the other auto radio buttons of `hwnd`'s group.
void UncheckGroup(HWND hwnd) {
    // Messages are sent rather than written into state, so each sibling's own procedure updates
    // and repaints it. A sibling that no longer answers with DLGC_RADIOBUTTON keeps its check.
    for (HWND sibling : GroupOf(hwnd)) {
        if (sibling != hwnd && TypeOf(sibling) == BS_AUTORADIOBUTTON &&
            SendMessageW(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// A click: the automatic kinds change their state first, then the parent hears BN_CLICKED.
void Click(HWND hwnd, ButtonState& state) {
    switch (TypeOf(hwnd)) {
        case BS_AUTOCHECKBOX:
            SetCheck(hwnd, state, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            break;
        case BS_AUTO3STATE:
            // The state cycles through unchecked (0), checked (1), indeterminate (2) and back to
            // 0.
            SetCheck(hwnd, state, (state.check + 1) % 3);
            break;
        case BS_AUTORADIOBUTTON:
            SetCheck(hwnd, state, BST_CHECKED);
            // The clicked button is checked first; UncheckGroup then skips it and clears the
            // others.
            UncheckGroup(hwnd);
            break;
        default:
            break;
    }
    // The notification comes after the state change, so a parent that asks BM_GETCHECK here
    // already sees the new value.
    NotifyParent(hwnd, BN_CLICKED);
}

// BS_CENTER is BS_LEFT|BS_RIGHT, so masking with it gives one of four cases, and neither bit set
// falls back to the caller's default (centre for push buttons, left for check boxes). Single-line
// labels are centred vertically by DrawText, while multi-line ones wrap and DrawLabel centres
// them.
UINT TextFormat(HWND hwnd, UINT horizontalDefault) {
    const LONG_PTR style = StyleOf(hwnd);
    UINT format = ReadingOrderFlags(hwnd);
    switch (style & BS_CENTER) {
        case BS_LEFT:
            format |= DT_LEFT;
            break;
        case BS_RIGHT:
            format |= DT_RIGHT;
            break;
        case BS_CENTER:
            format |= DT_CENTER;
            break;
        default:
            format |= horizontalDefault;
            break;
    }
    if (style & BS_MULTILINE)
        return format | DT_WORDBREAK;
    return format | DT_SINGLELINE | DT_VCENTER;
}

void DrawLabel(HWND hwnd, HDC hdc, RECT area, UINT format) {
    const std::u16string text = TextOf(hwnd);
    // A transparent background keeps whatever the painter filled behind the text.
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    if (format & DT_WORDBREAK) {
        // A multi-line label is centred vertically as a block.
        RECT measured = area;
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &measured,
                  format | DT_CALCRECT);
        // With an area 40 high and text 30 high, the offset is 5. Text taller than the area gives
        // a negative offset, which is clamped to 0 so the text starts at the top.
        const int offset = ((area.bottom - area.top) - (measured.bottom - measured.top)) / 2;
        area.top += std::max(0, offset);
    }
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

// The part of `area` the label takes, for the focus rectangle around it.
RECT LabelBounds(HWND hwnd, HDC hdc, const RECT& area, UINT format) {
    const std::u16string text = TextOf(hwnd);
    RECT measured = area;
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    // Measured text wider or taller than the area is clamped, so the focus rectangle never leaves
    // the label area.
    const int width = std::min(measured.right - measured.left, area.right - area.left);
    const int height = std::min(measured.bottom - measured.top, area.bottom - area.top);
    // The bottom is set after the horizontal place is known. With an area 100 wide and text 40
    // wide, centred text starts at area.left + 30.
    RECT bounds{area.left, area.top + (area.bottom - area.top - height) / 2, area.left + width, 0};
    if (format & DT_RIGHT)
        bounds.left = area.right - width;
    else if (format & DT_CENTER)
        bounds.left = area.left + (area.right - area.left - width) / 2;
    bounds.right = bounds.left + width;
    bounds.bottom = bounds.top + height;
    // Leaves one pixel between the text and the dotted focus line.
    InflateRect(&bounds, 1, 1);
    return bounds;
}

void PaintPushButton(HWND hwnd, const ButtonState& state, HDC hdc, RECT client) {
    // The brush this returns is not used, because DrawFrameControl fills the face.
    ParentBrush(hwnd, hdc, WM_CTLCOLORBTN);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    // The default push button gets an extra one-pixel frame, and everything else is drawn inside
    // it.
    if (TypeOf(hwnd) == BS_DEFPUSHBUTTON) {
        FrameRect(hdc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&client, -1, -1);
    }
    RECT face = client;
    DrawFrameControl(hdc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (state.pushed ? DFCS_PUSHED : 0));
    RECT label = client;
    InflateRect(&label, -3, -2);
    // While pushed, the label moves one pixel right and down with the sunken face.
    if (state.pushed)
        OffsetRect(&label, 1, 1);
    DrawLabel(hwnd, hdc, label, TextFormat(hwnd, DT_CENTER));
    if (state.focused) {
        RECT focus = client;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(hdc, &focus);
    }
}

void PaintCheck(HWND hwnd, const ButtonState& state, HDC hdc, const RECT& client) {
    FillRect(hdc, &client, ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC));
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    // The box is 13 pixels at 96 dpi, scaled to the DC. At 144 dpi, MulDiv rounds 19.5 up to 20,
    // and the gap becomes 6.
    const int box = MulDiv(13, dpi, 96);
    const int gap = MulDiv(4, dpi, 96);
    const bool boxRight = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
    // GetClientRect gives top = 0, so bottom is the client height.
    const int top = (client.bottom - box) / 2;
    RECT boxRect{boxRight ? client.right - box : 0, top, 0, top + box};
    boxRect.right = boxRect.left + box;
    UINT frame = IsRadio(TypeOf(hwnd)) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (state.check == BST_CHECKED)
        frame |= DFCS_CHECKED;
    if (state.check == BST_INDETERMINATE)
        frame |= DFCS_CHECKED | DFCS_BUTTON3STATE;
    if (state.pushed)
        frame |= DFCS_PUSHED;
    if (!IsWindowEnabled(hwnd))
        frame |= DFCS_INACTIVE;
    DrawFrameControl(hdc, &boxRect, DFC_BUTTON, frame);
    RECT label = client;
    if (boxRight)
        label.right -= box + gap;
    else
        label.left += box + gap;
    const UINT format = TextFormat(hwnd, DT_LEFT);
    DrawLabel(hwnd, hdc, label, format);
    // A button with no text draws no focus rectangle, because there is no label to put it around.
    if (state.focused && !TextOf(hwnd).empty()) {
        const RECT focus = LabelBounds(hwnd, hdc, label, format);
        DrawFocusRect(hdc, &focus);
    }
}

void PaintGroupBox(HWND hwnd, HDC hdc, const RECT& client) {
    const HBRUSH brush = ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
    TEXTMETRICW metrics{};
    GetTextMetricsW(hdc, &metrics);
    RECT frame = client;
    // The frame starts half a text line down, so its top edge runs through the middle of the
    // title.
    frame.top += metrics.tmHeight / 2;
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    const std::u16string text = TextOf(hwnd);
    if (text.empty())
        return;
    const UINT format = ReadingOrderFlags(hwnd) | DT_SINGLELINE;
    RECT label{0, 0, client.right, metrics.tmHeight};
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &label, format | DT_CALCRECT);
    const int indent = metrics.tmAveCharWidth;
    // The title goes to the right with BS_RIGHT or right-to-left reading; every other alignment
    // keeps it at the left indent.
    const bool right = (StyleOf(hwnd) & BS_CENTER) == BS_RIGHT || (format & DT_RTLREADING);
    // The title gets 4 pixels of padding beyond the measured text, but stays at least one average
    // character width from each side.
    const int width = std::min<int>(label.right + 4, client.right - 2 * indent);
    const int left = right ? client.right - indent - width : indent;
    label = {left, 0, left + width, metrics.tmHeight};
    // Filling the title's place with the parent's brush wipes out the frame line behind the text.
    FillRect(hdc, &label, brush);
    DrawLabel(hwnd, hdc, label, format | DT_CENTER);
}

void Paint(HWND hwnd, ButtonState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    const UINT type = TypeOf(hwnd);
    if (type == BS_OWNERDRAW) {
        // An owner-drawn button's whole look is left to the parent, and only these flags are
        // passed on from the state.
        UINT itemState = state.pushed ? ODS_SELECTED : 0;
        if (state.focused)
            itemState |= ODS_FOCUS;
        if (!IsWindowEnabled(hwnd))
            itemState |= ODS_DISABLED;
        AskParentToDraw(hwnd, hdc, ODT_BUTTON, 0, itemState, client);
    } else if (type == BS_GROUPBOX) {
        PaintGroupBox(hwnd, hdc, client);
    } else if (HasCheck(type)) {
        PaintCheck(hwnd, state, hdc, client);
    } else {
        PaintPushButton(hwnd, state, hdc, client);
    }
}

LRESULT HandleMouse(HWND hwnd, ButtonState& state, UINT message, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            if (GetFocus() != hwnd)
                SetFocus(hwnd);
            SetPushed(hwnd, state, true);
            return 0;
        case WM_MOUSEMOVE:
            // While the mouse is captured, the pushed look follows whether the pointer is inside
            // the button.
            if (GetCapture() == hwnd)
                SetPushed(hwnd, state, IsInClient(hwnd, lParam));
            return 0;
        case WM_LBUTTONUP: {
            if (GetCapture() != hwnd)
                return 0;
            // A click needs the release inside the button while it is still pushed. Dragging out
            // and back in counts, because WM_MOUSEMOVE re-pushes it.
            const bool clicked = state.pushed && IsInClient(hwnd, lParam);
            SetPushed(hwnd, state, false);
            // `pushed` is already false when ReleaseCapture sends WM_CAPTURECHANGED, so that
            // handler changes nothing.
            ReleaseCapture();
            if (clicked)
                Click(hwnd, state);
            return 0;
        }
        default:
            return 0;
    }
}

LRESULT HandleButton(HWND hwnd, ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST:
            // HTTRANSPARENT passes mouse input over a group box to whatever lies beneath it.
            return TypeOf(hwnd) == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
        case WM_LBUTTONDBLCLK:
            if (ReportsDoubleClicks(hwnd)) {
                NotifyParent(hwnd, BN_DOUBLECLICKED);
                return 0;
            }
            // A button that does not report double clicks takes the second click as a fresh press.
            return HandleMouse(hwnd, state, WM_LBUTTONDOWN, lParam);
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            return HandleMouse(hwnd, state, message, lParam);
        case WM_CAPTURECHANGED:
            SetPushed(hwnd, state, false);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE)
                SetPushed(hwnd, state, true);
            return 0;
        case WM_KEYUP:
            // A click happens only if the space press started while this button had focus. Losing
            // focus clears `pushed` and so cancels it.
            if (wParam == VK_SPACE && state.pushed) {
                SetPushed(hwnd, state, false);
                Click(hwnd, state);
            }
            return 0;
        case WM_SETFOCUS:
            state.focused = true;
            InvalidateRect(hwnd, nullptr, FALSE);
            if (StyleOf(hwnd) & BS_NOTIFY)
                NotifyParent(hwnd, BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            state.focused = false;
            // Losing focus during a mouse press cancels it, with no click.
            if (GetCapture() == hwnd)
                ReleaseCapture();
            SetPushed(hwnd, state, false);
            InvalidateRect(hwnd, nullptr, FALSE);
            if (StyleOf(hwnd) & BS_NOTIFY)
                NotifyParent(hwnd, BN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
        case WM_SETTEXT: {
            // The default handling stores the new text or enabled state first, so the repaint sees
            // it.
            const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        case WM_GETDLGCODE:
            return DialogCode(hwnd);
        case BM_GETCHECK:
            return HasCheck(TypeOf(hwnd)) ? state.check : BST_UNCHECKED;
        case BM_SETCHECK:
            SetCheck(hwnd, state, static_cast<UINT>(wParam));
            return 0;
        case BM_GETSTATE:
            // The check value and the flags are combined: checked, pushed and focused give 1 | 0x4
            // | 0x8 = 0x0D.
            return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            SetPushed(hwnd, state, wParam != 0);
            return 0;
        case BM_SETSTYLE:
            // Only the low 16 bits, the button's own style, are replaced, and the window styles
            // above them stay. A nonzero lParam repaints with erasing.
            SetWindowLongPtrW(hwnd, GWL_STYLE, (StyleOf(hwnd) & ~0xFFFF) | (wParam & 0xFFFF));
            if (lParam)
                InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case BM_CLICK:
            // As a person's click: the button goes down and up at its top left corner.
            if (IsWindowEnabled(hwnd)) {
                // The down message takes capture and focus. The up message's lParam 0 is the point
                // (0,0), which lies inside any non-empty client area, so the press completes as a
                // click.
                SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
                SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
            }
            return 0;
        case BM_SETIMAGE: {
            // The old handle goes back to the caller. This code never frees or draws either
            // handle.
            const HANDLE previous = state.image;
            state.image = reinterpret_cast<HANDLE>(lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return reinterpret_cast<LRESULT>(previous);
        }
        case BM_GETIMAGE:
            return reinterpret_cast<LRESULT>(state.image);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterButtonClass() {
    // ControlProc is given ButtonState as the per-window state, HandleButton for messages and
    // Paint for drawing.
    RegisterControlClass(WC_BUTTONW, ControlProc<ButtonState, HandleButton, Paint>);
}

}  // namespace platform::user
