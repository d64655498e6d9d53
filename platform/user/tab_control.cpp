// The tab control: one row of tabs above a pane. A click on another tab asks the parent
// (TCN_SELCHANGING, which may refuse) and then tells it (TCN_SELCHANGE); TCM_SETCURSEL selects
// without either. The row right of the last tab stays the button face, also when the parent
// draws the tabs (TCS_OWNERDRAWFIXED, WM_DRAWITEM with ODT_TAB).
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"
#include "user/copy_text.h"

namespace platform::user {
namespace {

constexpr int kTextPadding = 6;   // each side of a tab's text
constexpr int kRowPadding = 8;    // the row's height over the font's
constexpr int kPaneMargin = 4;    // from the control's edges to the display area
constexpr int kSelectedRise = 2;  // how much larger the selected tab is drawn

struct Tab {
    std::u16string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
};

struct TabState {
    std::vector<Tab> tabs;
    int selected = -1;
};

int RowHeight(HWND hwnd) {
    return LineHeight(hwnd) + kRowPadding;
}

std::vector<RECT> TabRects(HWND hwnd, const TabState& state) {
    const HDC hdc = GetDC(hwnd);
    const HGDIOBJ previous = SelectObject(hdc, ControlFont(hwnd));
    std::vector<RECT> rects;
    const int height = RowHeight(hwnd);
    int x = kSelectedRise;
    for (const Tab& tab : state.tabs) {
        SIZE size{};
        GetTextExtentPoint32W(hdc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size);
        const int width = size.cx + 2 * kTextPadding;
        rects.push_back({x, kSelectedRise, x + width, height});
        x += width;
    }
    SelectObject(hdc, previous);
    ReleaseDC(hwnd, hdc);
    return rects;
}

int TabAt(HWND hwnd, const TabState& state, POINT point) {
    const std::vector<RECT> rects = TabRects(hwnd, state);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (PtInRect(&rects[i], point))
            return static_cast<int>(i);
    }
    return -1;
}

bool IsIndex(const TabState& state, WPARAM index) {
    return index < state.tabs.size();
}

void ReadItem(Tab& tab, const TCITEMW& item) {
    if ((item.mask & TCIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACKW)
        tab.text = item.pszText;
    if (item.mask & TCIF_IMAGE)
        tab.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        tab.param = item.lParam;
    if (item.mask & TCIF_STATE)
        tab.state = (tab.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
}

void WriteItem(const Tab& tab, TCITEMW& item) {
    if ((item.mask & TCIF_TEXT) && item.pszText && item.cchTextMax > 0)
        CopyText(tab.text, item.pszText, static_cast<size_t>(item.cchTextMax));
    if (item.mask & TCIF_IMAGE)
        item.iImage = tab.image;
    if (item.mask & TCIF_PARAM)
        item.lParam = tab.param;
    if (item.mask & TCIF_STATE)
        item.dwState = tab.state & item.dwStateMask;
}

LRESULT Insert(HWND hwnd, TabState& state, WPARAM index, const TCITEMW* item) {
    if (!item)
        return -1;
    Tab tab;
    ReadItem(tab, *item);
    const size_t at = std::min<size_t>(index, state.tabs.size());
    state.tabs.insert(state.tabs.begin() + static_cast<ptrdiff_t>(at), tab);
    if (state.selected < 0)
        state.selected = 0;
    else if (static_cast<size_t>(state.selected) >= at)
        ++state.selected;
    InvalidateRect(hwnd, nullptr, TRUE);
    return static_cast<LRESULT>(at);
}

LRESULT Delete(HWND hwnd, TabState& state, WPARAM index) {
    if (!IsIndex(state, index))
        return FALSE;
    state.tabs.erase(state.tabs.begin() + static_cast<ptrdiff_t>(index));
    if (state.selected == static_cast<int>(index))
        state.selected = -1;
    else if (state.selected > static_cast<int>(index))
        --state.selected;
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// A selection by the user: the parent may refuse it.
void UserSelect(HWND hwnd, TabState& state, int index) {
    if (index < 0 || index == state.selected || !IsIndex(state, static_cast<WPARAM>(index)))
        return;
    NMHDR header{};
    if (NotifyParent(hwnd, header, TCN_SELCHANGING))
        return;
    state.selected = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, header, TCN_SELCHANGE);
}

void AdjustRect(HWND hwnd, BOOL larger, RECT* rect) {
    if (!rect)
        return;
    const int top = RowHeight(hwnd) + kPaneMargin;
    const int sign = larger ? -1 : 1;
    rect->left += sign * kPaneMargin;
    rect->right -= sign * kPaneMargin;
    rect->top += sign * top;
    rect->bottom -= sign * kPaneMargin;
}

LRESULT Handle(HWND hwnd, TabState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TCM_GETITEMCOUNT:
            return static_cast<LRESULT>(state.tabs.size());
        case TCM_INSERTITEMW:
            return Insert(hwnd, state, wParam, reinterpret_cast<const TCITEMW*>(lParam));
        case TCM_SETITEMW:
            if (!IsIndex(state, wParam) || !lParam)
                return FALSE;
            ReadItem(state.tabs[wParam], *reinterpret_cast<const TCITEMW*>(lParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case TCM_GETITEMW:
            if (!IsIndex(state, wParam) || !lParam)
                return FALSE;
            WriteItem(state.tabs[wParam], *reinterpret_cast<TCITEMW*>(lParam));
            return TRUE;
        case TCM_DELETEITEM:
            return Delete(hwnd, state, wParam);
        case TCM_DELETEALLITEMS:
            state.tabs.clear();
            state.selected = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case TCM_GETITEMRECT: {
            if (!IsIndex(state, wParam) || !lParam)
                return FALSE;
            *reinterpret_cast<RECT*>(lParam) = TabRects(hwnd, state)[wParam];
            return TRUE;
        }
        case TCM_GETCURSEL:
            return state.selected;
        case TCM_SETCURSEL: {
            if (!IsIndex(state, wParam))
                return -1;
            const int previous = state.selected;
            state.selected = static_cast<int>(wParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case TCM_ADJUSTRECT:
            AdjustRect(hwnd, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
            if (!(StyleOf(hwnd) & TCS_FOCUSNEVER))
                SetFocus(hwnd);
            UserSelect(hwnd, state, TabAt(hwnd, state, PointOf(lParam)));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_LEFT)
                UserSelect(hwnd, state, state.selected - 1);
            else if (wParam == VK_RIGHT)
                UserSelect(hwnd, state, state.selected + 1);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void DrawTab(HWND hwnd, const TabState& state, HDC hdc, size_t index, RECT rect) {
    const bool selected = static_cast<int>(index) == state.selected;
    if (selected)
        InflateRect(&rect, kSelectedRise, kSelectedRise);
    RECT face = rect;
    if (selected)
        ++face.bottom;  // over the pane's top edge
    FillRect(hdc, &face, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = rect;
    DrawEdge(hdc, &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    const Tab& tab = state.tabs[index];
    if (StyleOf(hwnd) & TCS_OWNERDRAWFIXED) {
        AskParentToDraw(hwnd, hdc, ODT_TAB, static_cast<UINT>(index), selected ? ODS_SELECTED : 0,
                        rect, static_cast<ULONG_PTR>(tab.param));
        return;
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextW(hdc, tab.text.c_str(), static_cast<int>(tab.text.size()), &rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (selected && GetFocus() == hwnd) {
        InflateRect(&rect, -3, -3);
        DrawFocusRect(hdc, &rect);
    }
}

void Paint(HWND hwnd, TabState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT pane = client;
    pane.top = RowHeight(hwnd);
    DrawEdge(hdc, &pane, EDGE_RAISED, BF_RECT);
    const std::vector<RECT> rects = TabRects(hwnd, state);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (static_cast<int>(i) != state.selected)
            DrawTab(hwnd, state, hdc, i, rects[i]);
    }
    if (state.selected >= 0)
        DrawTab(hwnd, state, hdc, static_cast<size_t>(state.selected), rects[state.selected]);
}

}  // namespace

void RegisterTabControlClass() {
    RegisterControlClass(WC_TABCONTROLW, ControlProc<TabState, Handle, Paint>, CS_PARENTDC);
}

}  // namespace platform::user
