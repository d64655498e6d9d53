// The combo box: a selection field or an edit with a list, simple, drop-down or drop-down
// list; the CB_* messages and the CBN_* notifications (CBN_SELCHANGE only for the user's
// changes, as the list reports them).
#include <algorithm>
#include <string>
#include <utility>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"
#include "user/copy_text.h"
#include "user/list_box.h"

namespace platform::user {
namespace {

// The child ids of the edit and of a simple combo's list; the drop-down list is a popup and is
// created with no id.
constexpr int kEditId = 1001;
constexpr int kListId = 1000;

// Per-window state that ControlProc creates at WM_NCCREATE and deletes at WM_NCDESTROY. edit stays
// null for a drop-down list, and list is null after WM_DESTROY.
struct ComboState {
    HWND edit = nullptr;
    HWND list = nullptr;
    int droppedHeight = 0;  // the height the template gives: the field and the open list
    // True from DropDown to CloseUp. While it is true the popup list is shown and holds the mouse
    // capture.
    bool dropped = false;
    // Kept only for combos without an edit: WM_SETFOCUS and WM_KILLFOCUS set it, and Paint uses it
    // to highlight a drop-down list's field.
    bool focused = false;
    bool settingText = false;  // the combo box itself fills the edit
};

// The low two style bits give the kind: CBS_SIMPLE (1), CBS_DROPDOWN (2) or CBS_DROPDOWNLIST (3).
UINT KindOf(HWND hwnd) {
    return static_cast<UINT>(StyleOf(hwnd) & 3);
}

bool IsDropDownList(HWND hwnd) {
    return KindOf(hwnd) == CBS_DROPDOWNLIST;
}

// The field is one text line plus a sunken edge above and below plus 4 pixels. For example, a line
// of 16 with SM_CYEDGE 2 gives 16 + 4 + 4 = 24.
int FieldHeight(HWND hwnd) {
    return LineHeight(hwnd) + 2 * GetSystemMetrics(SM_CYEDGE) + 4;
}

RECT FieldRect(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The field is clamped to the client height, so a window shorter than a line gets a shorter
    // field.
    return {0, 0, client.right, std::min<LONG>(client.bottom, FieldHeight(hwnd))};
}

RECT ButtonRect(HWND hwnd) {
    RECT field = FieldRect(hwnd);
    // The button lies inside the field's edge and is one scroll bar wide at its right end. For a
    // 200 by 24 field with edges of 2 and SM_CXVSCROLL 17, it spans x 181..198 and y 2..22; the
    // max keeps it inside a field narrower than that.
    InflateRect(&field, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    field.left = std::max(field.left, field.right - GetSystemMetrics(SM_CXVSCROLL));
    return field;
}

// The edit sits in the field beside the button; a simple combo's list fills the rest.
void Arrange(HWND hwnd, ComboState& state) {
    const int height = FieldHeight(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    // Drop-down kinds are shrunk to the field's height, because the list is a separate popup; the
    // template's full height was saved in droppedHeight. Resizing only when the height differs
    // stops the WM_SIZE this causes, which calls Arrange again.
    if (KindOf(hwnd) != CBS_SIMPLE) {
        RECT window;
        GetWindowRect(hwnd, &window);
        if (window.bottom - window.top != height)
            SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (state.list) {
        // A simple combo's list starts below the field and takes the rest of the client area. The
        // max keeps its height at 0 rather than negative when the window is only a field.
        MoveWindow(state.list, 0, height, client.right, std::max<LONG>(0, client.bottom - height),
                   TRUE);
    }
    if (state.edit) {
        const int edge = GetSystemMetrics(SM_CXEDGE);
        // A simple combo's edit runs to the right edge; the other kinds stop it at the button.
        const int right = KindOf(hwnd) == CBS_SIMPLE ? client.right - edge : ButtonRect(hwnd).left;
        // The edit is inset by the edge plus one pixel on each side. With edges of 2 and a field
        // of 24, it sits at y 3 and is 18 high.
        MoveWindow(state.edit, edge + 1, edge + 1, right - edge - 1, height - 2 * edge - 2, TRUE);
    }
}

std::u16string ItemText(const ComboState& state, LRESULT index) {
    const LRESULT length = SendMessageW(state.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // A negative length (LB_ERR, a bad index) gives an empty text.
    if (length < 0)
        return {};
    // One extra character for the terminator LB_GETTEXT writes, trimmed off afterwards.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendMessageW(state.list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The field shows the selected item: the edit's text, or the field of a drop-down list.
void ShowSelection(HWND hwnd, ComboState& state) {
    const LRESULT index = SendMessageW(state.list, LB_GETCURSEL, 0, 0);
    if (state.edit) {
        // Marks the edit's text as set by the combo itself, so FromParts does not report this
        // change as CBN_EDITUPDATE or CBN_EDITCHANGE.
        state.settingText = true;
        // No selection (-1) empties the edit.
        SetWindowTextW(state.edit, index >= 0 ? ItemText(state, index).c_str() : u"");
        SendMessageW(state.edit, EM_SETSEL, 0, -1);
        state.settingText = false;
    }
    // A drop-down list has no edit, so its field is repainted to show the new item.
    InvalidateRect(hwnd, nullptr, FALSE);
}

void CloseUp(HWND hwnd, ComboState& state, bool chosen) {
    // Returns early when the list is already closed, so the several paths that call this (focus
    // loss, keys, clicks, kComboListDone) never send a second pair of notifications.
    if (!state.dropped)
        return;
    state.dropped = false;
    ShowWindow(state.list, SW_HIDE);
    if (GetCapture() == state.list)
        ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    // The parent gets CBN_SELENDOK or CBN_SELENDCANCEL first, then CBN_CLOSEUP.
    NotifyParent(hwnd, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(hwnd, CBN_CLOSEUP);
}

void DropDown(HWND hwnd, ComboState& state) {
    // A simple combo's list is always shown, so it never drops down.
    if (state.dropped || KindOf(hwnd) == CBS_SIMPLE)
        return;
    // Sent before the list is measured, so items the parent adds while handling CBN_DROPDOWN count
    // in the height.
    NotifyParent(hwnd, CBN_DROPDOWN);
    RECT window;
    GetWindowRect(hwnd, &window);
    const int itemHeight = static_cast<int>(SendMessageW(state.list, LB_GETITEMHEIGHT, 0, 0));
    const int count = static_cast<int>(SendMessageW(state.list, LB_GETCOUNT, 0, 0));
    const int room = std::max(itemHeight, state.droppedHeight - FieldHeight(hwnd));
    // At most the template's room below the field, at least one row, plus 2. With rows of 16,
    // droppedHeight 200 and field 24, room is 176: 3 items give 50, 0 items give 18 and 20 items
    // give 178.
    const int height = std::min(room, std::max(1, count) * itemHeight) + 2;
    // The popup list is placed in screen coordinates, right below the combo and as wide as it.
    SetWindowPos(state.list, HWND_TOPMOST, window.left, window.bottom, window.right - window.left,
                 height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    const LRESULT index = SendMessageW(state.list, LB_GETCURSEL, 0, 0);
    // Scrolls the current item to the top; with no selection the list starts at item 0.
    SendMessageW(state.list, LB_SETTOPINDEX, index > 0 ? static_cast<WPARAM>(index) : 0, 0);
    state.dropped = true;
    // The list takes the mouse while open; CloseUp releases the capture only if the list still
    // holds it.
    SetCapture(state.list);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void MakeParts(HWND hwnd, ComboState& state, const CREATESTRUCTW& create) {
    // The template height is saved here, before Arrange shrinks a drop-down window to its field.
    state.droppedHeight = create.cy;
    const LONG_PTR style = StyleOf(hwnd);
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
    // A drop-down list has no edit; Paint draws its field text.
    if (!IsDropDownList(hwnd)) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE)
            editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE)
            editStyle |= ES_LOWERCASE;
        state.edit = CreateWindowExW(0, WC_EDITW, u"", editStyle, 0, 0, 0, 0, hwnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)),
                                     instance, nullptr);
    }
    DWORD listStyle = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | kComboListStyle;
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    // Both owner-draw styles give the list LBS_OWNERDRAWFIXED.
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
        listStyle |= LBS_OWNERDRAWFIXED;
    const bool simple = KindOf(hwnd) == CBS_SIMPLE;
    // A simple combo's list is a visible child with kListId. Otherwise the list is a hidden
    // topmost tool-window popup owned by the combo, shown by DropDown. Either way the combo's
    // handle is its creation data.
    state.list = CreateWindowExW(
        simple ? 0 : WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"ComboLBox", u"",
        listStyle | (simple ? WS_CHILD | WS_VISIBLE : WS_POPUP), 0, 0, 0, 0, hwnd,
        simple ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)) : nullptr, instance, hwnd);
}

void Paint(HWND hwnd, ComboState& state, HDC hdc) {
    RECT field = FieldRect(hwnd);
    // A simple combo's whole client area, list area included, is first filled with the static
    // colour.
    if (KindOf(hwnd) == CBS_SIMPLE) {
        const HBRUSH brush = ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(hdc, &client, brush);
    }
    // The field uses the edit colour while enabled and the static colour when disabled.
    const HBRUSH fieldBrush =
        ParentBrush(hwnd, hdc, IsWindowEnabled(hwnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    RECT inside = field;
    // BF_ADJUST shrinks inside to the area within the sunken edge.
    DrawEdge(hdc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &inside, fieldBrush);
    if (KindOf(hwnd) != CBS_SIMPLE) {
        RECT button = ButtonRect(hwnd);
        UINT flags = DFCS_SCROLLCOMBOBOX | (state.dropped ? DFCS_PUSHED : 0);
        if (!IsWindowEnabled(hwnd))
            flags |= DFCS_INACTIVE;
        DrawFrameControl(hdc, &button, DFC_SCROLL, flags);
        // Text must not run under the button.
        inside.right = button.left;
    }
    // When there is an edit, the edit child draws the text itself.
    if (!IsDropDownList(hwnd))
        return;
    const LRESULT index = SendMessageW(state.list, LB_GETCURSEL, 0, 0);
    InflateRect(&inside, -1, -1);
    // The selection highlight shows only while focused with the list closed.
    const bool highlight = state.focused && !state.dropped;
    if (highlight) {
        FillRect(hdc, &inside, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!IsWindowEnabled(hwnd)) {
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (index >= 0) {
        const std::u16string text = ItemText(state, index);
        RECT label = inside;
        label.left += 2;
        SetBkMode(hdc, TRANSPARENT);
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &label,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ReadingOrderFlags(hwnd));
    }
    if (highlight)
        DrawFocusRect(hdc, &inside);
}

// What the edit and the list report.
void FromParts(HWND hwnd, ComboState& state, WORD code, HWND from) {
    // The list's notifications arrive as WM_COMMAND. CBN_SELCHANGE comes only from LBN_SELCHANGE,
    // after the field has been updated.
    if (from == state.list) {
        if (code == LBN_SELCHANGE) {
            ShowSelection(hwnd, state);
            NotifyParent(hwnd, CBN_SELCHANGE);
        } else if (code == LBN_DBLCLK) {
            NotifyParent(hwnd, CBN_DBLCLK);
        }
        return;
    }
    // WM_COMMAND from any other window is ignored.
    if (from != state.edit)
        return;
    switch (code) {
        case EN_UPDATE:
            if (!state.settingText)
                NotifyParent(hwnd, CBN_EDITUPDATE);
            break;
        case EN_CHANGE:
            if (!state.settingText)
                NotifyParent(hwnd, CBN_EDITCHANGE);
            break;
        case EN_SETFOCUS:
            NotifyParent(hwnd, CBN_SETFOCUS);
            break;
        // When the edit loses focus, an open list closes as cancelled.
        case EN_KILLFOCUS:
            CloseUp(hwnd, state, false);
            NotifyParent(hwnd, CBN_KILLFOCUS);
            break;
        default:
            break;
    }
}

bool PressKey(HWND hwnd, ComboState& state, UINT key, bool alt) {
    // F4, Alt+Down or Alt+Up toggles the list; closing it this way counts as a choice.
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (state.dropped)
            CloseUp(hwnd, state, true);
        else
            DropDown(hwnd, state);
        return true;
    }
    // Enter chooses and Escape cancels, but only while the list is open; otherwise they go to
    // DefWindowProcW.
    if (state.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        CloseUp(hwnd, state, key == VK_RETURN);
        return true;
    }
    switch (key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            // Arrow and paging keys move the list's selection whether it is open or not. Returning
            // true keeps them from DefWindowProcW.
            SendMessageW(state.list, WM_KEYDOWN, key, 0);
            return true;
        default:
            return false;
    }
}

LRESULT SetCurrent(HWND hwnd, ComboState& state, WPARAM index) {
    // The list's answer is returned unchanged; the field is refreshed even when the index is out
    // of range.
    const LRESULT result = SendMessageW(state.list, LB_SETCURSEL, index, 0);
    ShowSelection(hwnd, state);
    return result;
}

// The CB_* messages that are the list's LB_* ones.
constexpr std::pair<UINT, UINT> kListMessages[] = {
    {CB_ADDSTRING, LB_ADDSTRING},
    {CB_INSERTSTRING, LB_INSERTSTRING},
    {CB_DELETESTRING, LB_DELETESTRING},
    {CB_GETCOUNT, LB_GETCOUNT},
    {CB_GETCURSEL, LB_GETCURSEL},
    {CB_GETLBTEXT, LB_GETTEXT},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
    {CB_GETITEMDATA, LB_GETITEMDATA},
    {CB_SETITEMDATA, LB_SETITEMDATA},
    {CB_FINDSTRING, LB_FINDSTRING},
    {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
};

LRESULT ToList(HWND hwnd, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    // Table messages pass to the list with their wParam and lParam unchanged.
    for (const auto& [comboMessage, listMessage] : kListMessages) {
        if (message == comboMessage)
            return SendMessageW(state.list, listMessage, wParam, lParam);
    }
    switch (message) {
        case CB_RESETCONTENT:
            SendMessageW(state.list, LB_RESETCONTENT, 0, 0);
            // Emptying the list also empties the field.
            ShowSelection(hwnd, state);
            return CB_OKAY;
        case CB_SETCURSEL:
            return SetCurrent(hwnd, state, wParam);
        case CB_SELECTSTRING: {
            // A prefix search starting after index wParam. LB_ERR is returned as it is, and the
            // selection stays.
            const LRESULT found = SendMessageW(state.list, LB_FINDSTRING, wParam, lParam);
            if (found != LB_ERR)
                SetCurrent(hwnd, state, static_cast<WPARAM>(found));
            return found;
        }
        case CB_GETITEMHEIGHT:
            // wParam -1 asks about the field, whose height comes from the font; setting it is
            // accepted and ignored.
            return static_cast<INT_PTR>(wParam) == -1
                       ? FieldHeight(hwnd)
                       : SendMessageW(state.list, LB_GETITEMHEIGHT, 0, 0);
        case CB_SETITEMHEIGHT:
            return static_cast<INT_PTR>(wParam) == -1
                       ? CB_OKAY
                       : SendMessageW(state.list, LB_SETITEMHEIGHT, 0, lParam);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT FieldText(HWND hwnd, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    // With an edit, the text messages go straight to it.
    if (state.edit)
        return SendMessageW(state.edit, message, wParam, lParam);
    const LRESULT index = SendMessageW(state.list, LB_GETCURSEL, 0, 0);
    const std::u16string text = index >= 0 ? ItemText(state, index) : std::u16string();
    if (message == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(text.size());
    if (message == WM_SETTEXT) {
        // Without an edit, setting the text selects the first exact match in the whole list (-1
        // start). With no match it answers CB_ERR and the selection stays.
        const LRESULT found =
            SendMessageW(state.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
        if (found == LB_ERR)
            return CB_ERR;
        SetCurrent(hwnd, state, static_cast<WPARAM>(found));
        return TRUE;
    }
    // CopyText needs room for at least the terminator. A null buffer or zero size copies nothing.
    if (!lParam || wParam == 0)
        return 0;
    // With the item "Apple" and a 4-character buffer, "App" plus the terminator is copied and 3 is
    // returned.
    return static_cast<LRESULT>(CopyText(text, reinterpret_cast<LPWSTR>(lParam), wParam));
}

LRESULT HandleCombo(HWND hwnd, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFONT:
            // ControlProc has already stored the font. The parts get it too, and the layout
            // follows because the field height depends on the font.
            for (HWND part : {state.edit, state.list}) {
                if (part)
                    SendMessageW(part, WM_SETFONT, wParam, lParam);
            }
            Arrange(hwnd, state);
            return 0;
        case WM_NCCREATE:
            // The scroll bar styles are the list's, not the field's.
            SetWindowLongPtrW(hwnd, GWL_STYLE, StyleOf(hwnd) & ~(WS_VSCROLL | WS_HSCROLL));
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_CREATE:
            // MakeParts needs the template height in CREATESTRUCTW, which WM_CREATE carries.
            MakeParts(hwnd, state, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
            Arrange(hwnd, state);
            return 0;
        case WM_DESTROY:
            // The popup list is not a child, so it is destroyed here; a simple combo's child list
            // goes with the combo.
            if (state.list && KindOf(hwnd) != CBS_SIMPLE)
                DestroyWindow(state.list);
            state.list = nullptr;
            return 0;
        case WM_SIZE:
            Arrange(hwnd, state);
            return 0;
        case WM_GETDLGCODE: {
            // Enter and Escape are asked for only while the list is open, so a closed combo leaves
            // them to the dialog.
            LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            if (state.dropped && msg && msg->message == WM_KEYDOWN &&
                (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            const POINT point = PointOf(lParam);
            const RECT button = ButtonRect(hwnd);
            // A drop-down list toggles on a click anywhere in the field; the other kinds toggle
            // only on the button.
            if (IsDropDownList(hwnd) || PtInRect(&button, point))
                state.dropped ? CloseUp(hwnd, state, true) : DropDown(hwnd, state);
            return 0;
        }
        case WM_SETFOCUS:
            // With an edit, focus moves on to it, and its EN_SETFOCUS sends CBN_SETFOCUS through
            // FromParts.
            if (state.edit) {
                SetFocus(state.edit);
                return 0;
            }
            state.focused = true;
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyParent(hwnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // With an edit, its EN_KILLFOCUS does the closing and the notification.
            if (state.edit)
                return 0;
            state.focused = false;
            CloseUp(hwnd, state, false);
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyParent(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (!PressKey(hwnd, state, static_cast<UINT>(wParam), message == WM_SYSKEYDOWN))
                return DefWindowProcW(hwnd, message, wParam, lParam);
            return 0;
        case WM_COMMAND:
            FromParts(hwnd, state, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case kComboListDone:
            // A nonzero wParam means the user chose an item in the list.
            CloseUp(hwnd, state, wParam != 0);
            return 0;
        case WM_ENABLE:
            if (state.edit)
                EnableWindow(state.edit, static_cast<BOOL>(wParam));
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            return FieldText(hwnd, state, message, wParam, lParam);
        case CB_SHOWDROPDOWN:
            // Always answers TRUE, even for a simple combo.
            wParam ? DropDown(hwnd, state) : CloseUp(hwnd, state, false);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return state.dropped;
        case CB_LIMITTEXT:
            // Combos without an edit answer CB_ERR to the edit-selection and limit messages.
            return state.edit ? SendMessageW(state.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
        case CB_GETEDITSEL:
            return state.edit ? SendMessageW(state.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
        case CB_SETEDITSEL:
            if (!state.edit)
                return CB_ERR;
            // Start and end are signed 16-bit words, so 0xFFFF becomes -1 for EM_SETSEL.
            SendMessageW(state.edit, EM_SETSEL,
                         static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                         static_cast<SHORT>(HIWORD(lParam)));
            return TRUE;
        case CB_GETDROPPEDCONTROLRECT: {
            if (!lParam)
                return CB_ERR;
            RECT rect;
            GetWindowRect(hwnd, &rect);
            // Screen coordinates, as tall as the template or the field, whichever is larger.
            rect.bottom = rect.top + std::max(state.droppedHeight, FieldHeight(hwnd));
            *reinterpret_cast<RECT*>(lParam) = rect;
            return TRUE;
        }
        default:
            return ToList(hwnd, state, message, wParam, lParam);
    }
}

}  // namespace

void RegisterComboBoxClass() {
    // Registered with ControlProc's default class style and arrow cursor.
    RegisterControlClass(WC_COMBOBOXW, ControlProc<ComboState, HandleCombo, Paint>);
}

}  // namespace platform::user
