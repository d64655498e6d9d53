#include "user/nonclient.h"

#include <algorithm>

#include "user/scroll_bar.h"
#include "user/window.h"

namespace platform::user {
namespace {

bool HasCaption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

int BorderWidth(DWORD style, DWORD exStyle) {
    int border = 0;
    if (style & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        border = GetSystemMetrics(SM_CXFIXEDFRAME);
    else if (style & WS_BORDER)
        border = GetSystemMetrics(SM_CXBORDER);
    return border;
}

int EdgeWidth(DWORD exStyle) {
    return ((exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0) +
           ((exStyle & WS_EX_STATICEDGE) ? GetSystemMetrics(SM_CXBORDER) : 0);
}

int CaptionHeight(DWORD exStyle) {
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

struct Frame {
    DWORD style;
    DWORD exStyle;
    RECT window;  // window coordinates
    bool active;
    std::u16string title;
};

Frame FrameOf(HWND hwnd) {
    const bool active = GetActiveWindow() == hwnd || GetForegroundWindow() == hwnd;
    const auto window = PeekWindowObject(hwnd);
    std::lock_guard lock(WindowLock());
    return {window->style,
            window->exStyle,
            {0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top},
            active,
            window->text};
}

RECT CaptionRect(const Frame& frame) {
    const int border = BorderWidth(frame.style, frame.exStyle);
    return {border, border, frame.window.right - border, border + CaptionHeight(frame.exStyle)};
}

void DrawCaptionGlyph(HDC hdc, const RECT& box, UINT kind) {
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    const HGDIOBJ previous = SelectObject(hdc, pen);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    const int r = std::max(3, static_cast<int>(box.bottom - box.top) / 4);
    switch (kind) {
        case DFCS_CAPTIONCLOSE:
            MoveToEx(hdc, cx - r, cy - r, nullptr);
            LineTo(hdc, cx + r + 1, cy + r + 1);
            MoveToEx(hdc, cx + r, cy - r, nullptr);
            LineTo(hdc, cx - r - 1, cy + r + 1);
            break;
        case DFCS_CAPTIONMIN:
            MoveToEx(hdc, cx - r, cy + r / 2, nullptr);
            LineTo(hdc, cx + r + 1, cy + r / 2);
            break;
        default:
            Rectangle(hdc, cx - r, cy - r, cx + r + 1, cy + r + 1);
            break;
    }
    SelectObject(hdc, previous);
    DeleteObject(pen);
}

void PaintCaption(HDC hdc, HWND hwnd, const Frame& frame) {
    const RECT caption = CaptionRect(frame);
    FillRect(hdc, &caption,
             GetSysColorBrush(frame.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    const CaptionButtons buttons = CaptionButtonsOf(hwnd);
    RECT text = caption;
    text.left += 6;
    text.right = buttons.minimize.right > buttons.minimize.left ? buttons.minimize.left
                 : buttons.close.right > buttons.close.left     ? buttons.close.left
                                                                : caption.right;
    LOGFONTW captionFont{};
    captionFont.lfHeight = -MulDiv(9, GetSystemMetrics(SM_CYCAPTION), 23);
    captionFont.lfWeight = FW_NORMAL;
    std::copy_n(u"Segoe UI", 9, captionFont.lfFaceName);
    const HFONT font = CreateFontIndirectW(&captionFont);
    const HGDIOBJ previousFont = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(frame.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextW(hdc, frame.title.c_str(), static_cast<int>(frame.title.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(hdc, previousFont);
    DeleteObject(font);
    const std::pair<RECT, UINT> glyphs[] = {{buttons.close, DFCS_CAPTIONCLOSE},
                                            {buttons.maximize, DFCS_CAPTIONMAX},
                                            {buttons.minimize, DFCS_CAPTIONMIN}};
    for (const auto& [box, kind] : glyphs) {
        if (box.right > box.left)
            DrawCaptionGlyph(hdc, box, kind);
    }
}

void PaintBorder(HDC hdc, const Frame& frame) {
    RECT outer = frame.window;
    const int border = BorderWidth(frame.style, frame.exStyle);
    if (border == 1) {
        FrameRect(hdc, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
    } else if (border > 1) {
        const HBRUSH face =
            GetSysColorBrush((frame.style & WS_THICKFRAME) ? COLOR_ACTIVEBORDER : COLOR_3DFACE);
        for (int i = 0; i < border; ++i) {
            FrameRect(hdc, &outer, face);
            InflateRect(&outer, -1, -1);
        }
        RECT edge = frame.window;
        DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
    }
}

}  // namespace

RECT FrameInsets(DWORD style, DWORD exStyle, bool scrollBars) {
    const int side = BorderWidth(style, exStyle) + EdgeWidth(exStyle);
    RECT insets{side, side, side, side};
    if (HasCaption(style))
        insets.top += CaptionHeight(exStyle);
    if (scrollBars && (style & WS_VSCROLL))
        insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (scrollBars && (style & WS_HSCROLL))
        insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

CaptionButtons CaptionButtonsOf(HWND hwnd) {
    const Frame frame = FrameOf(hwnd);
    CaptionButtons buttons{};
    if (!HasCaption(frame.style) || !(frame.style & WS_SYSMENU))
        return buttons;
    const RECT caption = CaptionRect(frame);
    const int width = GetSystemMetrics(SM_CXSIZE);
    buttons.close = {caption.right - width, caption.top, caption.right, caption.bottom};
    if (frame.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        buttons.maximize = {buttons.close.left - width, caption.top, buttons.close.left,
                            caption.bottom};
        buttons.minimize = {buttons.maximize.left - width, caption.top, buttons.maximize.left,
                            caption.bottom};
    }
    return buttons;
}

LRESULT NonClientHitTest(HWND hwnd, POINT point) {
    RECT outer;
    GetWindowRect(hwnd, &outer);
    if (!PtInRect(&outer, point))
        return HTNOWHERE;
    const Frame frame = FrameOf(hwnd);
    POINT local{point.x - outer.left, point.y - outer.top};
    const auto window = PeekWindowObject(hwnd);
    RECT client;
    {
        std::lock_guard lock(WindowLock());
        client = window->client;
    }
    if (PtInRect(&client, local))
        return HTCLIENT;
    const CaptionButtons buttons = CaptionButtonsOf(hwnd);
    if (PtInRect(&buttons.close, local))
        return HTCLOSE;
    if (PtInRect(&buttons.maximize, local))
        return (frame.style & WS_MAXIMIZEBOX) ? HTMAXBUTTON : HTCAPTION;
    if (PtInRect(&buttons.minimize, local))
        return (frame.style & WS_MINIMIZEBOX) ? HTMINBUTTON : HTCAPTION;
    if (HasCaption(frame.style)) {
        const RECT caption = CaptionRect(frame);
        if (PtInRect(&caption, local))
            return HTCAPTION;
    }
    if ((frame.style & WS_VSCROLL) && local.x >= client.right)
        return HTVSCROLL;
    if ((frame.style & WS_HSCROLL) && local.y >= client.bottom)
        return HTHSCROLL;
    return HTBORDER;
}

void PaintNonClient(HWND hwnd) {
    const Frame frame = FrameOf(hwnd);
    const HDC hdc = GetWindowDC(hwnd);
    if (!hdc)
        return;
    const auto window = PeekWindowObject(hwnd);
    RECT client;
    {
        std::lock_guard lock(WindowLock());
        client = window->client;
    }
    const HRGN outside = CreateRectRgn(0, 0, frame.window.right, frame.window.bottom);
    const HRGN inside = CreateRectRgn(client.left, client.top, client.right, client.bottom);
    CombineRgn(outside, outside, inside, RGN_DIFF);
    SelectClipRgn(hdc, outside);
    PaintBorder(hdc, frame);
    if (HasCaption(frame.style))
        PaintCaption(hdc, hwnd, frame);
    const int border = BorderWidth(frame.style, frame.exStyle);
    RECT edge{border, border, frame.window.right - border, frame.window.bottom - border};
    if (HasCaption(frame.style))
        edge.top += CaptionHeight(frame.exStyle);
    if (frame.exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (frame.exStyle & WS_EX_STATICEDGE)
        DrawEdge(hdc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (frame.style & (WS_VSCROLL | WS_HSCROLL)) {
        const RECT vertical{client.right, client.top, edge.right, client.bottom};
        const RECT horizontal{client.left, client.bottom, client.right, edge.bottom};
        const RECT corner{client.right, client.bottom, edge.right, edge.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_3DFACE));
        if (frame.style & WS_VSCROLL)
            PaintWindowScrollBar(hwnd, hdc, SB_VERT, vertical);
        if (frame.style & WS_HSCROLL)
            PaintWindowScrollBar(hwnd, hdc, SB_HORZ, horizontal);
    }
    DeleteObject(outside);
    DeleteObject(inside);
    ReleaseDC(hwnd, hdc);
}

}  // namespace platform::user
