// The window system's drawing helpers: edges, frames, focus rectangles, inverted rectangles
// and the faces of standard controls.
#include <algorithm>

#include <windows.h>

namespace {

void Fill(HDC hdc, int left, int top, int right, int bottom, int color) {
    const RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(color));
}

// One ring of an edge: the top and left sides in one colour, the bottom and right in another.
void Ring(HDC hdc, RECT& r, UINT sides, int topLeft, int bottomRight) {
    if (sides & BF_TOP)
        Fill(hdc, r.left, r.top, r.right, r.top + 1, topLeft);
    if (sides & BF_LEFT)
        Fill(hdc, r.left, r.top, r.left + 1, r.bottom, topLeft);
    if (sides & BF_BOTTOM)
        Fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    if (sides & BF_RIGHT)
        Fill(hdc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
    if (sides & BF_TOP)
        ++r.top;
    if (sides & BF_LEFT)
        ++r.left;
    if (sides & BF_BOTTOM)
        --r.bottom;
    if (sides & BF_RIGHT)
        --r.right;
}

HBRUSH HalftoneBrush() {
    static const HBRUSH brush = [] {
        const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        const HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, pattern);
        const HBRUSH made = CreatePatternBrush(bitmap);
        DeleteObject(bitmap);
        return made;
    }();
    return brush;
}

void CheckMark(HDC hdc, const RECT& box, COLORREF color) {
    const int size = std::min(box.right - box.left, box.bottom - box.top);
    const int x = box.left + size / 4;
    const int y = box.top + size / 2;
    const HBRUSH brush = CreateSolidBrush(color);
    for (int i = 0; i < size / 2; ++i) {
        const int dy = i < size / 6 + 1 ? i : size / 6 + 1 - (i - size / 6 - 1);
        const RECT stroke{x + i, y + dy - 1, x + i + 1, y + dy + 2};
        FillRect(hdc, &stroke, brush);
    }
    DeleteObject(brush);
}

enum class Pointing { Up, Down, Left, Right };

Pointing ScrollArrowPointing(UINT kind) {
    switch (kind) {
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX:
            return Pointing::Down;
        case DFCS_SCROLLLEFT:
            return Pointing::Left;
        case DFCS_SCROLLRIGHT:
            return Pointing::Right;
        default:
            return Pointing::Up;
    }
}

// An arrow head centred in `box`: a row of 2n - 1 pixels and n - 1 shorter ones towards its
// point, n a quarter of the box (7 x 4 in the 13 pixels inside a 17-pixel button).
void Triangle(HDC hdc, const RECT& box, Pointing pointing, COLORREF color) {
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    const int rows = std::max(
        2, (static_cast<int>(std::min(box.right - box.left, box.bottom - box.top)) + 3) / 4);
    const bool vertical = pointing == Pointing::Up || pointing == Pointing::Down;
    const bool towardsEnd = pointing == Pointing::Down || pointing == Pointing::Right;
    const HBRUSH brush = CreateSolidBrush(color);
    for (int i = 0; i < rows; ++i) {
        const int along = towardsEnd ? i - rows / 2 : rows / 2 - i;
        const int from = i + 1 - rows;
        const int to = rows - i;
        const RECT row = vertical ? RECT{cx + from, cy + along, cx + to, cy + along + 1}
                                  : RECT{cx + along, cy + from, cx + along + 1, cy + to};
        FillRect(hdc, &row, brush);
    }
    DeleteObject(brush);
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    if (!rect)
        return FALSE;
    RECT r = *rect;
    const UINT sides = flags & BF_RECT;
    if (flags & BF_MONO) {
        Ring(hdc, r, sides, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    } else if (flags & BF_FLAT) {
        if (edge & BDR_OUTER)
            Ring(hdc, r, sides, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        if (edge & BDR_INNER)
            Ring(hdc, r, sides, COLOR_3DFACE, COLOR_3DFACE);
    } else {
        if (edge & BDR_RAISEDOUTER)
            Ring(hdc, r, sides, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        else if (edge & BDR_SUNKENOUTER)
            Ring(hdc, r, sides, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        if (edge & BDR_RAISEDINNER)
            Ring(hdc, r, sides, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        else if (edge & BDR_SUNKENINNER)
            Ring(hdc, r, sides, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    if (flags & BF_MIDDLE)
        FillRect(hdc, &r, GetSysColorBrush(COLOR_3DFACE));
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect || !brush)
        return 0;
    const RECT sides[] = {{rect->left, rect->top, rect->right, rect->top + 1},
                          {rect->left, rect->bottom - 1, rect->right, rect->bottom},
                          {rect->left, rect->top, rect->left + 1, rect->bottom},
                          {rect->right - 1, rect->top, rect->right, rect->bottom}};
    for (const RECT& side : sides)
        FillRect(hdc, &side, brush);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    if (!rect)
        return FALSE;
    return PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                  DSTINVERT);
}

// A dotted frame drawn by XOR, so that drawing it twice removes it.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    if (!rect)
        return FALSE;
    const HGDIOBJ previous = SelectObject(hdc, HalftoneBrush());
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    PatBlt(hdc, rect->left, rect->top, w, 1, PATINVERT);
    PatBlt(hdc, rect->left, rect->bottom - 1, w, 1, PATINVERT);
    PatBlt(hdc, rect->left, rect->top + 1, 1, h - 2, PATINVERT);
    PatBlt(hdc, rect->right - 1, rect->top + 1, 1, h - 2, PATINVERT);
    SelectObject(hdc, previous);
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
    if (!rect)
        return FALSE;
    RECT r = *rect;
    const bool inactive = (state & DFCS_INACTIVE) != 0;
    const COLORREF mark = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    if (type == DFC_BUTTON && (state & 0x1F) == DFCS_BUTTONPUSH) {
        DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED,
                 BF_RECT | BF_MIDDLE | BF_ADJUST);
        return TRUE;
    }
    if (type == DFC_BUTTON && (state & DFCS_BUTTONRADIO)) {
        const HBRUSH face =
            GetSysColorBrush((state & DFCS_PUSHED) || inactive ? COLOR_3DFACE : COLOR_WINDOW);
        const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        const HGDIOBJ oldPen = SelectObject(hdc, pen);
        const HGDIOBJ oldBrush = SelectObject(hdc, face);
        Ellipse(hdc, r.left, r.top, r.right, r.bottom);
        if (state & DFCS_CHECKED) {
            const HBRUSH dot = CreateSolidBrush(mark);
            SelectObject(hdc, dot);
            SelectObject(hdc, GetStockObject(NULL_PEN));
            const int inset = (r.right - r.left) / 3;
            Ellipse(hdc, r.left + inset, r.top + inset, r.right - inset + 1, r.bottom - inset + 1);
            SelectObject(hdc, oldBrush);
            DeleteObject(dot);
        }
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
        return TRUE;
    }
    if (type == DFC_BUTTON) {
        DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        FillRect(hdc, &r,
                 GetSysColorBrush((state & DFCS_PUSHED) || inactive ? COLOR_3DFACE : COLOR_WINDOW));
        if (state & DFCS_CHECKED)
            CheckMark(hdc, r, (state & DFCS_BUTTON3STATE) ? GetSysColor(COLOR_GRAYTEXT) : mark);
        return TRUE;
    }
    if (type == DFC_SCROLL) {
        DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED,
                 BF_RECT | BF_MIDDLE | BF_ADJUST);
        Triangle(hdc, r, ScrollArrowPointing(state & 0xFF), mark);
        return TRUE;
    }
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    return TRUE;
}
