// The static control: text, icons, bitmaps, rectangles and frames, owner-drawn statics and
// the notifications of SS_NOTIFY.
#include <optional>
#include <string>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"

namespace platform::user {
namespace {

struct StaticState {
    HANDLE image = nullptr;
    UINT imageType = IMAGE_ICON;
};

UINT TypeOf(HWND hwnd) {
    return static_cast<UINT>(StyleOf(hwnd) & SS_TYPEMASK);
}

bool ShowsImage(UINT type) {
    return type == SS_ICON || type == SS_BITMAP;
}

UINT TextFormat(HWND hwnd) {
    const LONG_PTR style = StyleOf(hwnd);
    UINT format = DT_EXPANDTABS | ReadingOrderFlags(hwnd);
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT | DT_WORDBREAK;
            break;
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            format |= DT_SINGLELINE;
            break;
        default:
            format |= DT_WORDBREAK;
            break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    switch (style & SS_ELLIPSISMASK) {
        case SS_ENDELLIPSIS:
            format |= DT_END_ELLIPSIS;
            break;
        case SS_PATHELLIPSIS:
            format |= DT_PATH_ELLIPSIS;
            break;
        case SS_WORDELLIPSIS:
            format |= DT_WORD_ELLIPSIS;
            break;
        default:
            break;
    }
    return format;
}

// A static sized by its image takes the image's size, unless it keeps its own.
void FitToImage(HWND hwnd, const StaticState& state) {
    if (!state.image || (StyleOf(hwnd) & (SS_CENTERIMAGE | SS_REALSIZECONTROL)))
        return;
    SIZE size{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    if (state.imageType == IMAGE_BITMAP) {
        BITMAP bitmap{};
        GetObjectW(state.image, sizeof bitmap, &bitmap);
        size = {bitmap.bmWidth, bitmap.bmHeight};
    }
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// "#101" names the resource 101.
std::optional<WORD> OrdinalOf(const std::u16string& title) {
    if (title.size() < 2 || title.size() > 6 || title[0] != u'#')
        return std::nullopt;
    unsigned value = 0;
    for (size_t i = 1; i < title.size(); ++i) {
        if (title[i] < u'0' || title[i] > u'9')
            return std::nullopt;
        value = value * 10 + (title[i] - u'0');
    }
    return value <= 0xFFFF ? std::optional<WORD>(static_cast<WORD>(value)) : std::nullopt;
}

// The image a static's title names ("#101" or a name) in the module that made it.
HANDLE ImageFromTitle(HWND hwnd, UINT type) {
    const std::u16string title = TextOf(hwnd);
    if (title.empty())
        return nullptr;
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
    LPCWSTR name = title.c_str();
    if (const auto ordinal = OrdinalOf(title))
        name = MAKEINTRESOURCEW(*ordinal);
    const UINT imageType = type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
    const UINT flags = imageType == IMAGE_ICON ? LR_DEFAULTSIZE | LR_SHARED : 0;
    return LoadImageW(instance, name, imageType, 0, 0, flags);
}

HANDLE SetImage(HWND hwnd, StaticState& state, UINT type, HANDLE image) {
    const HANDLE previous = state.image;
    state.image = image;
    state.imageType = type;
    FitToImage(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

void DrawImage(HDC hdc, const RECT& client, const StaticState& state, bool centred) {
    if (!state.image)
        return;
    if (state.imageType == IMAGE_BITMAP) {
        BITMAP bitmap{};
        GetObjectW(state.image, sizeof bitmap, &bitmap);
        const int x = centred ? (client.right - bitmap.bmWidth) / 2 : 0;
        const int y = centred ? (client.bottom - bitmap.bmHeight) / 2 : 0;
        const HDC memory = CreateCompatibleDC(hdc);
        const HGDIOBJ previous = SelectObject(memory, state.image);
        BitBlt(hdc, x, y, bitmap.bmWidth, bitmap.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        return;
    }
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    const int x = centred ? (client.right - cx) / 2 : 0;
    const int y = centred ? (client.bottom - cy) / 2 : 0;
    DrawIconEx(hdc, x, y, static_cast<HICON>(state.image), cx, cy, 0, nullptr, DI_NORMAL);
}

// Filled rectangles and frames in the system's window-frame colours.
bool DrawShape(HDC hdc, RECT client, UINT type) {
    switch (type) {
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT:
            FillRect(hdc, &client,
                     GetSysColorBrush(type == SS_BLACKRECT  ? COLOR_3DDKSHADOW
                                      : type == SS_GRAYRECT ? COLOR_3DSHADOW
                                                            : COLOR_3DHILIGHT));
            return true;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
            FrameRect(hdc, &client,
                      GetSysColorBrush(type == SS_BLACKFRAME  ? COLOR_3DDKSHADOW
                                       : type == SS_GRAYFRAME ? COLOR_3DSHADOW
                                                              : COLOR_3DHILIGHT));
            return true;
        case SS_ETCHEDHORZ:
            DrawEdge(hdc, &client, EDGE_ETCHED, BF_TOP);
            return true;
        case SS_ETCHEDVERT:
            DrawEdge(hdc, &client, EDGE_ETCHED, BF_LEFT);
            return true;
        case SS_ETCHEDFRAME:
            DrawEdge(hdc, &client, EDGE_ETCHED, BF_RECT);
            return true;
        default:
            return false;
    }
}

void Paint(HWND hwnd, StaticState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    const UINT type = TypeOf(hwnd);
    if (type == SS_OWNERDRAW) {
        const UINT itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
        AskParentToDraw(hwnd, hdc, ODT_STATIC, 0, itemState, client);
        return;
    }
    if (DrawShape(hdc, client, type))
        return;
    FillRect(hdc, &client, ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC));
    if (ShowsImage(type)) {
        DrawImage(hdc, client, state, (StyleOf(hwnd) & SS_CENTERIMAGE) != 0);
    } else {
        if (!IsWindowEnabled(hwnd))
            SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        const std::u16string text = TextOf(hwnd);
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &client, TextFormat(hwnd));
    }
    if (StyleOf(hwnd) & SS_SUNKEN)
        DrawEdge(hdc, &client, BDR_SUNKENOUTER, BF_RECT);
}

LRESULT HandleStatic(HWND hwnd, StaticState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool notifies = (StyleOf(hwnd) & SS_NOTIFY) != 0;
    switch (message) {
        case WM_CREATE:
            if (ShowsImage(TypeOf(hwnd))) {
                const UINT imageType = TypeOf(hwnd) == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
                SetImage(hwnd, state, imageType, ImageFromTitle(hwnd, TypeOf(hwnd)));
            }
            return 0;
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        }
        case WM_NCHITTEST:
            return notifies ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
            NotifyParent(hwnd, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            NotifyParent(hwnd, STN_DBLCLK);
            return 0;
        case WM_ENABLE:
            if (notifies)
                NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case STM_SETICON:
            return reinterpret_cast<LRESULT>(
                SetImage(hwnd, state, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
        case STM_GETICON:
            return state.imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(state.image) : 0;
        case STM_SETIMAGE:
            if (wParam != IMAGE_ICON && wParam != IMAGE_BITMAP && wParam != IMAGE_CURSOR)
                return 0;
            return reinterpret_cast<LRESULT>(
                SetImage(hwnd, state, wParam == IMAGE_BITMAP ? IMAGE_BITMAP : IMAGE_ICON,
                         reinterpret_cast<HANDLE>(lParam)));
        case STM_GETIMAGE:
            return (wParam == IMAGE_BITMAP) == (state.imageType == IMAGE_BITMAP)
                       ? reinterpret_cast<LRESULT>(state.image)
                       : 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterStaticClass() {
    RegisterControlClass(WC_STATICW, ControlProc<StaticState, HandleStatic, Paint>);
}

}  // namespace platform::user
