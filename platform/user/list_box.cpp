// The list box: items with text and data, single or multiple selection, the LB_* messages and
// the LBN_* notifications (LBN_SELCHANGE only for the user's changes).
#include "user/list_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "user/control_support.h"

namespace platform::user {
namespace {

struct ListItem {
    std::u16string text;
    ULONG_PTR data = 0;
    bool selected = false;
};

struct ListState {
    std::vector<ListItem> items;
    int current = LB_ERR;  // the selection of a single-selection list, the caret of a multiple one
    int anchor = 0;
    int top = 0;
    int itemHeight = 0;
    bool focused = false;
    bool tracking = false;
    bool scrolls = false;  // made with WS_VSCROLL: the bar shows when the items overflow
    HWND combo = nullptr;  // the combo box a combo list serves
};

bool IsMultiple(HWND hwnd) {
    return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// The list of a combo box tells the combo box; any other list its parent.
void Notify(HWND hwnd, const ListState& state, WORD code) {
    if (!state.combo) {
        NotifyParent(hwnd, code);
        return;
    }
    SendMessageW(state.combo, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

void FinishCombo(const ListState& state, bool chosen) {
    if (state.combo)
        SendMessageW(state.combo, kComboListDone, chosen, 0);
}

bool HasStrings(HWND hwnd) {
    const LONG_PTR style = StyleOf(hwnd);
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

int Count(const ListState& state) {
    return static_cast<int>(state.items.size());
}

bool Valid(const ListState& state, WPARAM index) {
    return static_cast<INT_PTR>(index) >= 0 && static_cast<INT_PTR>(index) < Count(state);
}

int ItemHeight(HWND hwnd, ListState& state) {
    if (!state.itemHeight)
        state.itemHeight = LineHeight(hwnd);
    return state.itemHeight;
}

int VisibleCount(HWND hwnd, ListState& state) {
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, static_cast<int>(client.bottom) / ItemHeight(hwnd, state));
}

void UpdateScrollBar(HWND hwnd, ListState& state) {
    if (!state.scrolls)
        return;
    SCROLLINFO info{sizeof info,
                    SIF_ALL,
                    0,
                    std::max(0, Count(state) - 1),
                    static_cast<UINT>(VisibleCount(hwnd, state)),
                    state.top,
                    0};
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void SetTop(HWND hwnd, ListState& state, int top) {
    top = std::clamp(top, 0, std::max(0, Count(state) - VisibleCount(hwnd, state)));
    if (top != state.top) {
        state.top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    UpdateScrollBar(hwnd, state);
}

void ShowItem(HWND hwnd, ListState& state, int index) {
    if (index < 0)
        return;
    if (index < state.top)
        SetTop(hwnd, state, index);
    else if (index >= state.top + VisibleCount(hwnd, state))
        SetTop(hwnd, state, index - VisibleCount(hwnd, state) + 1);
}

// Text comparison as sorted lists and searches use it: case-insensitive.
int Compare(const std::u16string& a, const std::u16string& b) {
    return lstrcmpiW(a.c_str(), b.c_str());
}

LRESULT Insert(HWND hwnd, ListState& state, int index, LPARAM lParam, bool sorted) {
    ListItem item;
    if (HasStrings(hwnd))
        item.text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
    else
        item.data = static_cast<ULONG_PTR>(lParam);
    if (sorted && HasStrings(hwnd)) {
        index = static_cast<int>(std::upper_bound(state.items.begin(), state.items.end(), item,
                                                  [](const ListItem& a, const ListItem& b) {
                                                      return Compare(a.text, b.text) < 0;
                                                  }) -
                                 state.items.begin());
    } else if (index < 0 || index > Count(state)) {
        index = Count(state);
    }
    state.items.insert(state.items.begin() + index, item);
    if (state.current >= index)
        ++state.current;
    UpdateScrollBar(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT Delete(HWND hwnd, ListState& state, WPARAM index) {
    if (!Valid(state, index))
        return LB_ERR;
    const int at = static_cast<int>(index);
    state.items.erase(state.items.begin() + at);
    if (state.current == at && !IsMultiple(hwnd))
        state.current = LB_ERR;
    else if (state.current > at)
        --state.current;
    SetTop(hwnd, state, state.top);
    InvalidateRect(hwnd, nullptr, TRUE);
    return Count(state);
}

void SetCurrent(HWND hwnd, ListState& state, int index) {
    if (!IsMultiple(hwnd)) {
        for (ListItem& item : state.items)
            item.selected = false;
        if (index >= 0 && index < Count(state))
            state.items[static_cast<size_t>(index)].selected = true;
    }
    state.current = index >= 0 && index < Count(state) ? index : LB_ERR;
    ShowItem(hwnd, state, state.current);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A search from the item after `start`, wrapping: by prefix or the whole text.
LRESULT Find(const ListState& state, WPARAM start, LPARAM lParam, bool exact) {
    if (!lParam)
        return LB_ERR;
    const std::u16string wanted(reinterpret_cast<LPCWSTR>(lParam));
    const int count = Count(state);
    const int first = Valid(state, start) ? static_cast<int>(start) + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int i = (first + step) % count;
        const std::u16string& text = state.items[static_cast<size_t>(i)].text;
        const std::u16string compared = exact ? text : text.substr(0, wanted.size());
        if (Compare(compared, wanted) == 0)
            return i;
    }
    return LB_ERR;
}

// The user's choice of an item by mouse or keyboard, then LBN_SELCHANGE.
void Choose(HWND hwnd, ListState& state, int index, bool extend, bool toggle) {
    if (index < 0 || index >= Count(state))
        return;
    if (StyleOf(hwnd) & LBS_NOSEL)
        return;
    const bool wasSelected = state.items[static_cast<size_t>(index)].selected;
    const int previous = state.current;
    if (IsMultiple(hwnd)) {
        const bool multiple = (StyleOf(hwnd) & LBS_MULTIPLESEL) != 0;
        if (multiple || toggle) {
            state.items[static_cast<size_t>(index)].selected = !wasSelected;
        } else {
            const int from = extend ? std::min(state.anchor, index) : index;
            const int to = extend ? std::max(state.anchor, index) : index;
            for (int i = 0; i < Count(state); ++i)
                state.items[static_cast<size_t>(i)].selected = i >= from && i <= to;
        }
        if (!extend)
            state.anchor = index;
        SetCurrent(hwnd, state, index);
    } else {
        SetCurrent(hwnd, state, index);
        if (previous == index && wasSelected)
            return;
    }
    if ((StyleOf(hwnd) & LBS_NOTIFY) || state.combo)
        Notify(hwnd, state, LBN_SELCHANGE);
}

int IndexAt(HWND hwnd, ListState& state, LPARAM lParam) {
    const int y = static_cast<SHORT>(HIWORD(lParam));
    if (y < 0)
        return state.top > 0 ? state.top - 1 : 0;
    return std::min(Count(state) - 1, state.top + y / ItemHeight(hwnd, state));
}

void PressKey(HWND hwnd, ListState& state, UINT key) {
    const int count = Count(state);
    if (!count)
        return;
    const int page = VisibleCount(hwnd, state);
    const int current = state.current < 0 ? -1 : state.current;
    int next = current;
    switch (key) {
        case VK_UP:
            next = std::max(0, current - 1);
            break;
        case VK_DOWN:
            next = std::min(count - 1, current + 1);
            break;
        case VK_PRIOR:
            next = std::max(0, current - page + 1);
            break;
        case VK_NEXT:
            next = std::min(count - 1, std::max(0, current) + page - 1);
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = count - 1;
            break;
        case VK_SPACE:
            if (IsMultiple(hwnd))
                Choose(hwnd, state, std::max(0, current), false, true);
            return;
        case VK_RETURN:
        case VK_ESCAPE:
            FinishCombo(state, key == VK_RETURN);
            return;
        default:
            return;
    }
    if (next != current)
        Choose(hwnd, state, next, GetKeyState(VK_SHIFT) < 0, false);
}

void Paint(HWND hwnd, ListState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, ParentBrush(hwnd, hdc, WM_CTLCOLORLISTBOX));
    const int height = ItemHeight(hwnd, state);
    const bool ownerDraw = (StyleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    const COLORREF text = GetTextColor(hdc);
    for (int i = state.top; i < Count(state); ++i) {
        const RECT row{0, (i - state.top) * height, client.right, (i - state.top + 1) * height};
        if (row.top >= client.bottom)
            break;
        const ListItem& item = state.items[static_cast<size_t>(i)];
        const bool focus = state.focused && i == state.current;
        if (ownerDraw) {
            UINT itemState = (item.selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0);
            AskParentToDraw(hwnd, hdc, ODT_LISTBOX, static_cast<UINT>(i), itemState, row,
                            item.data);
            continue;
        }
        if (item.selected) {
            FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        RECT label = row;
        label.left += 2;
        DrawTextW(
            hdc, item.text.c_str(), static_cast<int>(item.text.size()), &label,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS | ReadingOrderFlags(hwnd));
        SetTextColor(hdc, text);
        if (focus)
            DrawFocusRect(hdc, &row);
    }
}

LRESULT GetText(const ListState& state, WPARAM index, LPARAM lParam) {
    if (!Valid(state, index) || !lParam)
        return LB_ERR;
    const std::u16string& text = state.items[index].text;
    auto* buffer = reinterpret_cast<WCHAR*>(lParam);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
}

LRESULT SetSelection(HWND hwnd, ListState& state, WPARAM select, LPARAM index) {
    if (!IsMultiple(hwnd))
        return LB_ERR;
    if (index == -1) {
        for (ListItem& item : state.items)
            item.selected = select != 0;
    } else if (Valid(state, static_cast<WPARAM>(index))) {
        state.items[static_cast<size_t>(index)].selected = select != 0;
    } else {
        return LB_ERR;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT SelectedItems(const ListState& state, WPARAM room, LPARAM lParam) {
    auto* out = reinterpret_cast<int*>(lParam);
    int count = 0;
    for (int i = 0; i < Count(state) && static_cast<WPARAM>(count) < room; ++i) {
        if (state.items[static_cast<size_t>(i)].selected)
            out[count++] = i;
    }
    return count;
}

LRESULT HandleListMessage(HWND hwnd, ListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool sorted = (StyleOf(hwnd) & LBS_SORT) != 0;
    switch (message) {
        case LB_ADDSTRING:
            return Insert(hwnd, state, -1, lParam, sorted);
        case LB_INSERTSTRING:
            return Insert(hwnd, state, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam,
                          false);
        case LB_DELETESTRING:
            return Delete(hwnd, state, wParam);
        case LB_RESETCONTENT:
            state.items.clear();
            state.current = LB_ERR;
            SetTop(hwnd, state, 0);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case LB_GETCOUNT:
            return Count(state);
        case LB_GETTEXT:
            return GetText(state, wParam, lParam);
        case LB_GETTEXTLEN:
            return Valid(state, wParam) ? static_cast<LRESULT>(state.items[wParam].text.size())
                                        : LB_ERR;
        case LB_GETITEMDATA:
            return Valid(state, wParam) ? static_cast<LRESULT>(state.items[wParam].data) : LB_ERR;
        case LB_SETITEMDATA:
            if (!Valid(state, wParam))
                return LB_ERR;
            state.items[wParam].data = static_cast<ULONG_PTR>(lParam);
            return TRUE;
        case LB_SETCURSEL:
            if (IsMultiple(hwnd))
                return LB_ERR;
            SetCurrent(hwnd, state, static_cast<int>(static_cast<INT_PTR>(wParam)));
            return Valid(state, wParam) ? static_cast<LRESULT>(wParam) : LB_ERR;
        case LB_GETCURSEL:
            return state.current;
        case LB_SETSEL:
            return SetSelection(hwnd, state, wParam, lParam);
        case LB_GETSEL:
            return Valid(state, wParam) ? state.items[wParam].selected : LB_ERR;
        case LB_GETSELCOUNT:
            return IsMultiple(hwnd)
                       ? std::count_if(state.items.begin(), state.items.end(),
                                       [](const ListItem& item) { return item.selected; })
                       : LB_ERR;
        case LB_GETSELITEMS:
            return IsMultiple(hwnd) ? SelectedItems(state, wParam, lParam) : LB_ERR;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
            return Find(state, wParam, lParam, message == LB_FINDSTRINGEXACT);
        case LB_SELECTSTRING: {
            const LRESULT found = Find(state, wParam, lParam, false);
            if (found != LB_ERR && !IsMultiple(hwnd))
                SetCurrent(hwnd, state, static_cast<int>(found));
            return found;
        }
        case LB_GETTOPINDEX:
            return state.top;
        case LB_SETTOPINDEX:
            if (!Valid(state, wParam) && wParam != 0)
                return LB_ERR;
            SetTop(hwnd, state, static_cast<int>(wParam));
            return 0;
        case LB_GETITEMHEIGHT:
            return ItemHeight(hwnd, state);
        case LB_SETITEMHEIGHT:
            if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
                return LB_ERR;
            state.itemHeight = LOWORD(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case LB_GETITEMRECT: {
            if (!Valid(state, wParam) || !lParam)
                return LB_ERR;
            RECT client;
            GetClientRect(hwnd, &client);
            const int top = (static_cast<int>(wParam) - state.top) * ItemHeight(hwnd, state);
            *reinterpret_cast<RECT*>(lParam) = {0, top, client.right,
                                                top + ItemHeight(hwnd, state)};
            return TRUE;
        }
        case LB_ITEMFROMPOINT: {
            const int y = static_cast<SHORT>(HIWORD(lParam));
            const int index = state.top + y / ItemHeight(hwnd, state);
            const bool outside = y < 0 || index >= Count(state);
            return MAKELRESULT(std::clamp(index, 0, std::max(0, Count(state) - 1)), outside);
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT HandleListBox(HWND hwnd, ListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool notifies = (StyleOf(hwnd) & LBS_NOTIFY) != 0;
    switch (message) {
        case WM_SETFONT:
            state.itemHeight = 0;
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_CREATE:
            state.scrolls = (StyleOf(hwnd) & WS_VSCROLL) != 0;
            UpdateScrollBar(hwnd, state);
            if (StyleOf(hwnd) & kComboListStyle)
                state.combo = static_cast<HWND>(
                    reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            return 0;
        case WM_MOUSEACTIVATE:
            // A combo box's list leaves the focus with the combo box.
            return state.combo ? MA_NOACTIVATE : DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            // A dropped combo list holds the capture: a press outside it closes it.
            if (state.combo && !IsInClient(hwnd, lParam)) {
                FinishCombo(state, false);
                return 0;
            }
            if (!state.combo)
                SetFocus(hwnd);
            SetCapture(hwnd);
            state.tracking = true;
            Choose(hwnd, state, IndexAt(hwnd, state, lParam), (wParam & MK_SHIFT) != 0,
                   (wParam & MK_CONTROL) != 0);
            return 0;
        case WM_MOUSEMOVE:
            if (state.tracking && !IsMultiple(hwnd) && IsInClient(hwnd, lParam))
                Choose(hwnd, state, IndexAt(hwnd, state, lParam), false, false);
            return 0;
        case WM_LBUTTONUP:
            if (state.tracking) {
                state.tracking = false;
                if (!state.combo)
                    ReleaseCapture();
                FinishCombo(state, true);
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            if (notifies || state.combo)
                Notify(hwnd, state, LBN_DBLCLK);
            return 0;
        case WM_MOUSEWHEEL:
            SetTop(hwnd, state, state.top - static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA * 3);
            return 0;
        case WM_VSCROLL:
            switch (LOWORD(wParam)) {
                case SB_LINEUP:
                    SetTop(hwnd, state, state.top - 1);
                    break;
                case SB_LINEDOWN:
                    SetTop(hwnd, state, state.top + 1);
                    break;
                case SB_PAGEUP:
                    SetTop(hwnd, state, state.top - VisibleCount(hwnd, state));
                    break;
                case SB_PAGEDOWN:
                    SetTop(hwnd, state, state.top + VisibleCount(hwnd, state));
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION:
                    SetTop(hwnd, state, HIWORD(wParam));
                    break;
                default:
                    break;
            }
            return 0;
        case WM_KEYDOWN:
            PressKey(hwnd, state, static_cast<UINT>(wParam));
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            state.focused = message == WM_SETFOCUS;
            InvalidateRect(hwnd, nullptr, TRUE);
            if (notifies)
                Notify(hwnd, state, state.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
            return 0;
        case WM_SIZE:
            SetTop(hwnd, state, state.top);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        default:
            return HandleListMessage(hwnd, state, message, wParam, lParam);
    }
}

}  // namespace

void RegisterListBoxClasses() {
    RegisterControlClass(WC_LISTBOXW, ControlProc<ListState, HandleListBox, Paint>);
    RegisterControlClass(u"ComboLBox", ControlProc<ListState, HandleListBox, Paint>,
                         CS_DBLCLKS | CS_SAVEBITS);
}

}  // namespace platform::user
