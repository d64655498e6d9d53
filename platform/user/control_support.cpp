/*
 * Helpers the controls share: class registration with two extra pointer-sized slots, font keeping,
 * notifications to the parent through WM_COMMAND or WM_NOTIFY, and asking the parent for colours
 * and owner drawing. Also small mouse-point, text, style, sibling-group and text-height queries.
 * ControlProc keeps each control's state pointer in the first slot. SetFont and ControlFont use
 * the second, so LineHeight measures with the font the last WM_SETFONT gave.
 */
#include "user/control_support.h"

#include "user/window_class.h"

namespace platform::user {

void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT classStyle, LPCWSTR cursor) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = proc;
    windowClass.cbWndExtra = kControlExtraBytes;
    windowClass.hCursor = LoadCursorW(nullptr, cursor);
    windowClass.lpszClassName = name;
    RegisterSystemClass(windowClass);
}

void SetFont(HWND hwnd, WPARAM font, LPARAM lParam) {
    SetWindowLongPtrW(hwnd, kControlFontSlot, static_cast<LONG_PTR>(font));
    // The low word of WM_SETFONT's lParam is the redraw flag.
    if (LOWORD(lParam))
        InvalidateRect(hwnd, nullptr, TRUE);
}

HFONT ControlFont(HWND hwnd) {
    const auto font = reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, kControlFontSlot));
    // A control never given a font, or given a null one, measures and paints with
    // DEFAULT_GUI_FONT.
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void NotifyParent(HWND control, WORD code) {
    const HWND parent = GetParent(control);
    if (parent) {
        // The id goes in the low word and the code in the high word; a control with no parent
        // notifies nobody.
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                     reinterpret_cast<LPARAM>(control));
    }
}

LRESULT NotifyParent(HWND control, NMHDR& header, UINT code) {
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = code;
    const HWND parent = GetParent(control);
    return parent
               ? SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header))
               : 0;
}

HBRUSH ParentBrush(HWND control, HDC hdc, UINT ctlColorMessage) {
    const HWND parent = GetParent(control);
    LRESULT brush = 0;
    if (parent) {
        brush = SendMessageW(parent, ctlColorMessage, reinterpret_cast<WPARAM>(hdc),
                             reinterpret_cast<LPARAM>(control));
    }
    // A parent that answers 0 leaves the colours to DefWindowProcW, whose ControlColor sets system
    // colours.
    if (!brush)
        brush = DefWindowProcW(control, ctlColorMessage, reinterpret_cast<WPARAM>(hdc),
                               reinterpret_cast<LPARAM>(control));
    return reinterpret_cast<HBRUSH>(brush);
}

void AskParentToDraw(HWND control, HDC hdc, UINT type, UINT itemId, UINT state, const RECT& rect,
                     ULONG_PTR itemData) {
    DRAWITEMSTRUCT item{};
    item.CtlType = type;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    item.itemID = itemId;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = control;
    item.hDC = hdc;
    item.rcItem = rect;
    item.itemData = itemData;
    SendMessageW(GetParent(control), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

POINT PointOf(LPARAM lParam) {
    // The casts keep negative coordinates: a low word of 0xFFF6 gives x = -10, left of the client
    // area.
    return {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

bool IsInClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    const POINT point = PointOf(lParam);
    return PtInRect(&client, point);
}

std::u16string TextOf(HWND hwnd) {
    // One extra character for the terminator, then trimmed to the count GetWindowTextW copied.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

LONG_PTR StyleOf(HWND hwnd) {
    return GetWindowLongPtrW(hwnd, GWL_STYLE);
}

std::vector<HWND> GroupOf(HWND control) {
    HWND start = control;
    // Walks back through the z-order to the nearest WS_GROUP sibling, or to the first sibling if
    // none has the style.
    while (!(StyleOf(start) & WS_GROUP)) {
        const HWND previous = GetWindow(start, GW_HWNDPREV);
        if (!previous)
            break;
        start = previous;
    }
    std::vector<HWND> group{start};
    // The group ends before the next WS_GROUP sibling, or at the last sibling.
    for (HWND next = GetWindow(start, GW_HWNDNEXT); next && !(StyleOf(next) & WS_GROUP);
         next = GetWindow(next, GW_HWNDNEXT))
        group.push_back(next);
    return group;
}

UINT ReadingOrderFlags(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_RTLREADING) ? DT_RTLREADING : 0;
}

int LineHeight(HWND hwnd) {
    const HDC hdc = GetDC(hwnd);
    // The font is selected into the window DC only to measure it, then the previous object is
    // restored before release.
    const HGDIOBJ previous = SelectObject(hdc, ControlFont(hwnd));
    TEXTMETRICW metrics{};
    GetTextMetricsW(hdc, &metrics);
    SelectObject(hdc, previous);
    ReleaseDC(hwnd, hdc);
    return metrics.tmHeight;
}

}  // namespace platform::user
