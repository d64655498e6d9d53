// The tree view: items under items, each with a text, images from the control's image list
// and a parameter, shown one per row with their children when expanded. A new selection, by
// the program (TVM_SELECTITEM) or the user, is offered to the parent (TVN_SELCHANGINGW, which
// may refuse) and then told (TVN_SELCHANGEDW, with both items' parameters).
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"
#include "user/copy_text.h"

// Keeps a tree of items, each owned by its parent through unique_ptr, under a hidden root whose
// children are the top-level items, and answers tree-view messages by handing out raw item
// pointers as handles. A set of live item pointers checks incoming handles before they are
// dereferenced; Insert adds to it and Forget removes a whole subtree. The visible rows are rebuilt
// on demand by walking expanded items, and scrolling, hit-testing, item rectangles and painting
// all index that row list starting from topRow. Selection changes go through Select, which
// notifies the parent before and after, while insert, delete, expand and scrolling end in Changed
// to reclamp the scroll bar and repaint.
struct TreeItem {
    // Null only for the root, which DepthOf and Sibling rely on to stop climbing or find the
    // sibling list.
    TreeItem* parent = nullptr;
    std::vector<std::unique_ptr<TreeItem>> children;
    std::u16string text;
    int image = 0;
    int selectedImage = 0;
    // Reported by TVIF_CHILDREN when nonzero; zero means WriteItem reports the real number of
    // children instead.
    int childCount = 0;
    LPARAM param = 0;
    // TVIS_ bits; TVIS_SELECTED is set only by Select, because ReadItem strips it from
    // caller-supplied states.
    UINT state = 0;
};

namespace platform::user {
namespace {

// Pixels added to the left edge for each level of depth.
constexpr int kIndent = 19;
constexpr int kImageGap = 3;

struct TreeState {
    // Never handed out as a handle and never in items; TVI_ROOT and null handles are mapped onto
    // it where a parent is needed.
    TreeItem root;
    // Every inserted item not yet deleted, used to check handles and for TVM_GETCOUNT; a deleted
    // item's pointer is removed so a stale handle fails IsItem.
    std::set<const TreeItem*> items;
    TreeItem* selected = nullptr;
    HIMAGELIST images = nullptr;
    // Index into Rows() of the first row drawn; UpdateScrollBar keeps it within range.
    int topRow = 0;
};

bool IsItem(const TreeState& state, HTREEITEM item) {
    return item && state.items.count(item);
}

bool IsExpanded(const TreeItem& item) {
    return item.state & TVIS_EXPANDED;
}

// The rows shown, in order: root items and the children of expanded items.
void CollectRows(TreeItem& parent, std::vector<TreeItem*>& rows) {
    // Depth-first, parent before children: A expanded with children A1 and A2, then a collapsed B,
    // gives rows A, A1, A2, B.
    for (const auto& child : parent.children) {
        rows.push_back(child.get());
        if (IsExpanded(*child))
            CollectRows(*child, rows);
    }
}

// Rebuilt on every call rather than cached, so it always matches the current expand state.
std::vector<TreeItem*> Rows(TreeState& state) {
    std::vector<TreeItem*> rows;
    CollectRows(state.root, rows);
    return rows;
}

// The taller of a text line and an icon, plus 2 pixels: a 16-pixel line with 20-pixel icons gives
// 22.
int RowHeight(HWND hwnd, const TreeState& state) {
    int cx = 0, cy = 0;
    if (state.images)
        ImageList_GetIconSize(state.images, &cx, &cy);
    return std::max(LineHeight(hwnd), cy) + 2;
}

int VisibleRows(HWND hwnd, const TreeState& state) {
    RECT client;
    GetClientRect(hwnd, &client);
    // Counts whole rows only and never returns 0, so paging and clamping always move by at least
    // one row.
    return std::max(1, static_cast<int>(client.bottom) / RowHeight(hwnd, state));
}

// Counts ancestors below the root: a top-level item has depth 0, its child 1.
int DepthOf(const TreeItem& item) {
    int depth = 0;
    for (const TreeItem* at = item.parent; at && at->parent; at = at->parent)
        ++depth;
    return depth;
}

int IndentOf(HWND hwnd, const TreeItem& item) {
    // TVS_LINESATROOT shifts every item one level right: a child of a top-level item then sits at
    // (1 + 1) * 19 = 38 pixels.
    const int depth = DepthOf(item) + ((StyleOf(hwnd) & TVS_LINESATROOT) ? 1 : 0);
    return depth * kIndent;
}

void UpdateScrollBar(HWND hwnd, TreeState& state) {
    const int rows = static_cast<int>(Rows(state).size());
    const int page = VisibleRows(hwnd, state);
    // Clamps so the last page is full: 30 rows with a 10-row page keep topRow within 0..20.
    state.topRow = std::clamp(state.topRow, 0, std::max(0, rows - page));
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // With no rows this becomes -1, giving an empty scroll range.
    info.nMax = rows - 1;
    info.nPage = static_cast<UINT>(page);
    info.nPos = state.topRow;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void Changed(HWND hwnd, TreeState& state) {
    UpdateScrollBar(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Fills only the handle, state and parameter that the selection notifications carry; a null item
// yields zeros, used when there is no old or no new selection.
void DescribeItem(const TreeItem* item, TVITEMW& out) {
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.hItem = const_cast<TreeItem*>(item);
    out.state = item ? item->state : 0;
    out.lParam = item ? item->param : 0;
}

// Only drops pointers from the set; the items themselves are freed when the caller erases them
// from their parent's children, so this must run first while the subtree still exists.
void Forget(TreeState& state, TreeItem& item) {
    state.items.erase(&item);
    for (const auto& child : item.children)
        Forget(state, *child);
}

// Changes only the fields whose mask bit is set; null text and the text-callback marker leave the
// old text. For TVIF_STATE only the stateMask bits change, e.g. stateMask TVIS_EXPANDED with state
// 0 collapses the item and leaves every other bit as it was.
void ReadItem(TreeItem& item, const TVITEMW& in) {
    if ((in.mask & TVIF_TEXT) && in.pszText && in.pszText != LPSTR_TEXTCALLBACKW)
        item.text = in.pszText;
    if (in.mask & TVIF_IMAGE)
        item.image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE)
        item.selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_PARAM)
        item.param = in.lParam;
    if (in.mask & TVIF_CHILDREN)
        item.childCount = in.cChildren;
    if (in.mask & TVIF_STATE)
        item.state = (item.state & ~in.stateMask) | (in.state & in.stateMask & ~TVIS_SELECTED);
}

// Fills only the fields the caller's mask asks for, writing text only when a buffer with room is
// given.
void WriteItem(const TreeItem& item, TVITEMW& out) {
    if ((out.mask & TVIF_TEXT) && out.pszText && out.cchTextMax > 0)
        CopyText(item.text, out.pszText, static_cast<size_t>(out.cchTextMax));
    if (out.mask & TVIF_IMAGE)
        out.iImage = item.image;
    if (out.mask & TVIF_SELECTEDIMAGE)
        out.iSelectedImage = item.selectedImage;
    if (out.mask & TVIF_PARAM)
        out.lParam = item.param;
    if (out.mask & TVIF_CHILDREN)
        out.cChildren = item.childCount ? item.childCount : static_cast<int>(item.children.size());
    if (out.mask & TVIF_STATE)
        out.state = item.state & out.stateMask;
}

// Returns 0 for a null request or an unknown parent. A null or TVI_ROOT parent makes a top-level
// item; TVI_FIRST inserts at the front, and TVI_LAST, null or any value not found among the
// siblings appends.
LRESULT Insert(HWND hwnd, TreeState& state, const TVINSERTSTRUCTW* insert) {
    if (!insert)
        return 0;
    TreeItem* parent = &state.root;
    if (insert->hParent && insert->hParent != TVI_ROOT) {
        if (!IsItem(state, insert->hParent))
            return 0;
        parent = insert->hParent;
    }
    auto item = std::make_unique<TreeItem>();
    item->parent = parent;
    ReadItem(*item, insert->item);
    auto& siblings = parent->children;
    auto at = siblings.end();
    if (insert->hInsertAfter == TVI_FIRST) {
        at = siblings.begin();
    } else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter) {
        const auto after = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) {
            return s.get() == insert->hInsertAfter;
        });
        if (after != siblings.end())
            at = after + 1;
    }
    // Items live on the heap, so moving unique_ptrs within the vector keeps every item's address,
    // and thus its handle, unchanged.
    TreeItem* added = siblings.insert(at, std::move(item))->get();
    state.items.insert(added);
    Changed(hwnd, state);
    return reinterpret_cast<LRESULT>(added);
}

// Makes `item` (or none) the selection; the parent may refuse. TRUE when it is the selection.
BOOL Select(HWND hwnd, TreeState& state, TreeItem* item, UINT action) {
    // Reselecting the current item succeeds without any notification.
    if (item == state.selected)
        return TRUE;
    NMTREEVIEWW change{};
    change.action = action;
    DescribeItem(state.selected, change.itemOld);
    DescribeItem(item, change.itemNew);
    // A nonzero reply to TVN_SELCHANGINGW refuses the change and leaves the selection as it was.
    if (NotifyParent(hwnd, change.hdr, TVN_SELCHANGINGW))
        return FALSE;
    if (state.selected)
        state.selected->state &= ~TVIS_SELECTED;
    state.selected = item;
    if (item)
        item->state |= TVIS_SELECTED;
    // Described again so TVN_SELCHANGEDW carries the new item's state with TVIS_SELECTED set;
    // itemOld was described before its bit was cleared.
    DescribeItem(state.selected, change.itemNew);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, change.hdr, TVN_SELCHANGEDW);
    return TRUE;
}

// Expands every ancestor below the root so the item appears among the rows, then scrolls as little
// as needed: with a 10-row page, topRow 0 and the item at row 14, topRow becomes 5. The expansions
// send no notifications.
BOOL EnsureVisible(HWND hwnd, TreeState& state, TreeItem* item) {
    for (TreeItem* at = item->parent; at && at != &state.root; at = at->parent)
        at->state |= TVIS_EXPANDED;
    const std::vector<TreeItem*> rows = Rows(state);
    const int row = static_cast<int>(std::find(rows.begin(), rows.end(), item) - rows.begin());
    const int page = VisibleRows(hwnd, state);
    if (row < state.topRow)
        state.topRow = row;
    else if (row >= state.topRow + page)
        state.topRow = row - page + 1;
    Changed(hwnd, state);
    return TRUE;
}

LRESULT Delete(HWND hwnd, TreeState& state, HTREEITEM item) {
    // A null or TVI_ROOT handle deletes everything, clearing the selection first through Select so
    // the parent is told.
    if (item == TVI_ROOT || !item) {
        Select(hwnd, state, nullptr, TVC_UNKNOWN);
        Forget(state, state.root);
        state.root.children.clear();
        Changed(hwnd, state);
        return TRUE;
    }
    if (!IsItem(state, item))
        return FALSE;
    // Deleting the selected item or any of its ancestors drops the selection without notifying the
    // parent.
    for (TreeItem* at = state.selected; at; at = at->parent) {
        if (at == item) {
            state.selected = nullptr;
            break;
        }
    }
    // Read before erasing, since the erase frees the item; afterwards item is only compared, never
    // dereferenced.
    TreeItem* parent = item->parent;
    Forget(state, *item);
    std::erase_if(parent->children, [&](const auto& child) { return child.get() == item; });
    Changed(hwnd, state);
    return TRUE;
}

// Expects item to be among its parent's children; returns null when the step leaves either end of
// the sibling list.
TreeItem* Sibling(TreeItem* item, int step) {
    auto& siblings = item->parent->children;
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& s) { return s.get() == item; });
    const ptrdiff_t index = (at - siblings.begin()) + step;
    if (index < 0 || index >= static_cast<ptrdiff_t>(siblings.size()))
        return nullptr;
    return siblings[static_cast<size_t>(index)].get();
}

LRESULT NextItem(TreeState& state, WPARAM relation, HTREEITEM item) {
    TreeItem* found = nullptr;
    const bool valid = IsItem(state, item);
    switch (relation) {
        case TVGN_ROOT:
            found = state.root.children.empty() ? nullptr : state.root.children.front().get();
            break;
        case TVGN_CARET:
            found = state.selected;
            break;
        case TVGN_NEXT:
            found = valid ? Sibling(item, 1) : nullptr;
            break;
        case TVGN_PREVIOUS:
            found = valid ? Sibling(item, -1) : nullptr;
            break;
        case TVGN_PARENT:
            // Top-level items report no parent rather than the hidden root.
            found = valid && item->parent != &state.root ? item->parent : nullptr;
            break;
        case TVGN_CHILD:
            // Null or TVI_ROOT asks for the first top-level item; any other unknown handle finds
            // nothing.
            if (!item || item == TVI_ROOT)
                item = &state.root;
            else if (!valid)
                break;
            found = item->children.empty() ? nullptr : item->children.front().get();
            break;
        // Relations not handled here return null.
        default:
            break;
    }
    return reinterpret_cast<LRESULT>(found);
}

RECT RowRect(HWND hwnd, TreeState& state, int row) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int height = RowHeight(hwnd, state);
    // Row indexes the full row list, so rows above topRow get a negative top.
    const int top = (row - state.topRow) * height;
    return {0, top, client.right, top + height};
}

// Where an item's text starts in its row.
int TextLeft(HWND hwnd, const TreeState& state, const TreeItem& item) {
    int cx = 0, cy = 0;
    if (state.images)
        ImageList_GetIconSize(state.images, &cx, &cy);
    // Indent, icon width, gap and a 2-pixel margin: at depth 1 with 16-pixel icons, 19 + 16 + 3 +
    // 2 = 40.
    return IndentOf(hwnd, item) + (state.images ? cx + kImageGap : 0) + 2;
}

// Moves topRow without bounds checks; Changed then clamps it, so SB_LINEUP at row 0 goes to -1 and
// back to 0.
void Scroll(HWND hwnd, TreeState& state, WORD code, int thumb) {
    const int page = VisibleRows(hwnd, state);
    switch (code) {
        case SB_LINEUP:
            --state.topRow;
            break;
        case SB_LINEDOWN:
            ++state.topRow;
            break;
        case SB_PAGEUP:
            state.topRow -= page;
            break;
        case SB_PAGEDOWN:
            state.topRow += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            state.topRow = thumb;
            break;
        default:
            return;
    }
    Changed(hwnd, state);
}

void MoveSelection(HWND hwnd, TreeState& state, int step) {
    const std::vector<TreeItem*> rows = Rows(state);
    if (rows.empty())
        return;
    const auto at = std::find(rows.begin(), rows.end(), state.selected);
    // With no selection the first row is chosen whatever the step; otherwise the step is clamped
    // so Up on the first row stays there.
    const int row = at == rows.end() ? 0 : static_cast<int>(at - rows.begin()) + step;
    TreeItem* next =
        rows[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(rows.size()) - 1))];
    // Scrolls only when the parent accepted the change.
    if (Select(hwnd, state, next, TVC_BYKEYBOARD))
        EnsureVisible(hwnd, state, next);
}

LRESULT Handle(HWND hwnd, TreeState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
        case WM_NCCREATE:
            // Marks the hidden root expanded before the default window creation runs.
            state.root.state = TVIS_EXPANDED;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case TVM_INSERTITEMW:
            return Insert(hwnd, state, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam));
        case TVM_DELETEITEM:
            return Delete(hwnd, state, item);
        case TVM_GETCOUNT:
            // Counts every item, including those under collapsed parents.
            return static_cast<LRESULT>(state.items.size());
        case TVM_SETIMAGELIST: {
            // Only the normal image list is kept; the previous one is returned so the caller can
            // dispose of it.
            if (wParam != TVSIL_NORMAL)
                return 0;
            const HIMAGELIST previous = state.images;
            state.images = reinterpret_cast<HIMAGELIST>(lParam);
            Changed(hwnd, state);
            return reinterpret_cast<LRESULT>(previous);
        }
        case TVM_GETIMAGELIST:
            return wParam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(state.images) : 0;
        case TVM_GETNEXTITEM:
            return NextItem(state, wParam, item);
        case TVM_SELECTITEM:
            // A null item is allowed and clears the selection.
            if (wParam != TVGN_CARET || (item && !IsItem(state, item)))
                return FALSE;
            if (!Select(hwnd, state, item, TVC_UNKNOWN))
                return FALSE;
            if (item)
                EnsureVisible(hwnd, state, item);
            return TRUE;
        case TVM_ENSUREVISIBLE:
            return IsItem(state, item) ? EnsureVisible(hwnd, state, item) : FALSE;
        case TVM_EXPAND:
            if (!IsItem(state, item))
                return FALSE;
            // When both TVE_EXPAND and TVE_COLLAPSE are set, expanding wins.
            if (wParam & TVE_EXPAND)
                item->state |= TVIS_EXPANDED;
            else if (wParam & TVE_COLLAPSE)
                item->state &= ~TVIS_EXPANDED;
            Changed(hwnd, state);
            return TRUE;
        case TVM_GETITEMW:
        case TVM_SETITEMW: {
            auto* described = reinterpret_cast<TVITEMW*>(lParam);
            if (!described || !IsItem(state, described->hItem))
                return FALSE;
            if (message == TVM_GETITEMW) {
                WriteItem(*described->hItem, *described);
            } else {
                ReadItem(*described->hItem, *described);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return TRUE;
        }
        case TVM_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (!rect)
                return FALSE;
            // On input the RECT's first bytes hold the item handle, as TVM_GETITEMRECT defines;
            // items not in the rows, such as those under collapsed parents, return FALSE.
            HTREEITEM asked = *reinterpret_cast<HTREEITEM*>(lParam);
            const std::vector<TreeItem*> rows = Rows(state);
            const auto at = std::find(rows.begin(), rows.end(), asked);
            if (!IsItem(state, asked) || at == rows.end())
                return FALSE;
            *rect = RowRect(hwnd, state, static_cast<int>(at - rows.begin()));
            // A nonzero wParam asks for the text part only, so just the left edge moves to where
            // the text starts.
            if (wParam)
                rect->left = TextLeft(hwnd, state, *asked);
            return TRUE;
        }
        case WM_GETDLGCODE:
            // Keeps dialogs from using the arrow keys, which MoveSelection needs.
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            const std::vector<TreeItem*> rows = Rows(state);
            // Clicks below the last row land outside the list and change nothing.
            const int row = state.topRow + PointOf(lParam).y / RowHeight(hwnd, state);
            if (row >= 0 && row < static_cast<int>(rows.size()))
                Select(hwnd, state, rows[static_cast<size_t>(row)], TVC_BYMOUSE);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN)
                MoveSelection(hwnd, state, wParam == VK_UP ? -1 : 1);
            return 0;
        case WM_VSCROLL:
            Scroll(hwnd, state, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
            return 0;
        case WM_SIZE:
            UpdateScrollBar(hwnd, state);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Repaints so the highlight and focus rectangle follow the focus.
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The selection is highlighted only while focused or with TVS_SHOWSELALWAYS, but the focus
// rectangle needs the focus. The icon is centered vertically at the item's indent, and the
// selected item uses its selected image.
void DrawRow(HWND hwnd, const TreeState& state, HDC hdc, const TreeItem& item, RECT row) {
    const bool selected = &item == state.selected;
    const bool highlighted =
        selected && (GetFocus() == hwnd || (StyleOf(hwnd) & TVS_SHOWSELALWAYS));
    if (state.images) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(state.images, &cx, &cy);
        ImageList_Draw(state.images, selected ? item.selectedImage : item.image, hdc,
                       IndentOf(hwnd, item), row.top + (row.bottom - row.top - cy) / 2,
                       ILD_TRANSPARENT);
    }
    SIZE size{};
    GetTextExtentPoint32W(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
    // Starts 2 pixels left of TextLeft and spans the text plus 4, giving a 2-pixel margin on each
    // side for the highlight.
    RECT text{TextLeft(hwnd, state, item) - 2, row.top, 0, row.bottom};
    text.right = text.left + size.cx + 4;
    if (highlighted)
        FillRect(hdc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (selected && GetFocus() == hwnd)
        DrawFocusRect(hdc, &text);
}

void Paint(HWND hwnd, TreeState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(hdc, TRANSPARENT);
    const std::vector<TreeItem*> rows = Rows(state);
    // One row past the page is drawn so a partly visible bottom row still appears, never beyond
    // the last row.
    const int last =
        std::min(static_cast<int>(rows.size()), state.topRow + VisibleRows(hwnd, state) + 1);
    for (int row = state.topRow; row < last; ++row)
        DrawRow(hwnd, state, hdc, *rows[static_cast<size_t>(row)], RowRect(hwnd, state, row));
}

}  // namespace

void RegisterTreeViewClass() {
    RegisterControlClass(WC_TREEVIEWW, ControlProc<TreeState, Handle, Paint>, CS_DBLCLKS);
}

}  // namespace platform::user
