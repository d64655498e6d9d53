// MessageBoxW: a modal dialog with the icon, the text and the buttons the type asks for, laid
// out in dialog units of the dialog font; it answers the id of the button pressed.
#include <algorithm>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "user/dialog_state.h"
#include "user/dialog_units.h"
#include "user/modal_loop.h"

namespace platform::user {
namespace {

constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;

struct ButtonSpec {
    int id;
    const char16_t* label;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
        case MB_YESNO:
            return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
        case MB_CANCELTRYCONTINUE:
            return {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"}};
        default:
            return {{IDOK, u"OK"}};
    }
}

LPCWSTR IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return IDI_ASTERISK;
        default:
            return nullptr;
    }
}

bool HasButton(HWND box, int id) {
    const HWND button = GetDlgItem(box, id);
    return button && GetDlgCtrlID(button) == id &&
           (SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON);
}

// Escape and the close box answer Cancel; a box with only OK answers OK.
INT_PTR CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return FALSE;  // the focus is already on the default button
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    int id = LOWORD(wParam);
    if (id == IDCANCEL && !HasButton(box, IDCANCEL)) {
        if (!HasButton(box, IDOK) || HasButton(box, IDYES))
            return TRUE;
        id = IDOK;
    }
    EndDialog(box, id);
    return TRUE;
}

struct Layout {
    int margin;
    int gap;
    SIZE button;
    SIZE icon;
    RECT text;  // measured, at the origin
};

Layout Measure(HFONT font, SIZE baseUnits, const std::u16string& text, bool hasIcon) {
    Layout layout{
        MulDiv(7, baseUnits.cx, 4),
        MulDiv(4, baseUnits.cx, 4),
        {MulDiv(50, baseUnits.cx, 4), MulDiv(14, baseUnits.cy, 8)},
        {hasIcon ? GetSystemMetrics(SM_CXICON) : 0, hasIcon ? GetSystemMetrics(SM_CYICON) : 0},
        {0, 0, MulDiv(278, baseUnits.cx, 4), 0}};
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &layout.text,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return layout;
}

HWND AddControl(HWND box, HINSTANCE instance, LPCWSTR className, LPCWSTR text, DWORD style, int id,
                const RECT& place, HFONT font) {
    const HWND control =
        CreateWindowExW(WS_EX_NOPARENTNOTIFY, className, text, WS_CHILD | WS_VISIBLE | style,
                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                        box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

HWND BuildMessageBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                     UINT type) {
    const DialogFont font = MakeDialogFont(
        resources::DialogFont{8, FW_NORMAL, FALSE, DEFAULT_CHARSET, u"MS Shell Dlg"});
    const LPCWSTR iconName = IconOf(type);
    const Layout layout = Measure(font.font, font.baseUnits, text, iconName != nullptr);
    const std::vector<ButtonSpec> buttons = ButtonsOf(type);
    const int buttonsWidth =
        static_cast<int>(buttons.size()) * (layout.button.cx + layout.gap) - layout.gap;
    const int textLeft = layout.margin + (iconName ? layout.icon.cx + layout.margin : 0);
    const int bodyHeight = std::max<int>(layout.icon.cy, layout.text.bottom);
    SIZE client{std::max<LONG>(textLeft + layout.text.right + layout.margin,
                               buttonsWidth + 2 * layout.margin),
                layout.margin + bodyHeight + layout.margin + layout.button.cy + layout.margin};
    DWORD exStyle = WS_EX_DLGMODALFRAME | ((type & MB_TOPMOST) ? WS_EX_TOPMOST : 0) |
                    ((type & MB_RTLREADING) ? WS_EX_RTLREADING : 0);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    RECT window{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&window, style, FALSE, exStyle);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner)
        GetWindowRect(owner, &area);
    const SIZE size{window.right - window.left, window.bottom - window.top};
    const HINSTANCE instance = nullptr;
    const HWND box = CreateWindowExW(exStyle, u"#32770", caption.c_str(), style,
                                     area.left + (area.right - area.left - size.cx) / 2,
                                     area.top + (area.bottom - area.top - size.cy) / 2, size.cx,
                                     size.cy, owner, nullptr, instance, nullptr);
    if (!box) {
        DeleteObject(font.font);
        return nullptr;
    }
    DialogState& state = AddDialogState(box);
    state.font = state.ownedFont = font.font;
    state.baseUnits = font.baseUnits;
    SetWindowLongPtrW(box, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(MessageBoxProc));
    if (iconName) {
        const HWND icon = AddControl(box, instance, WC_STATICW, u"", SS_ICON, kIconId,
                                     {layout.margin, layout.margin, layout.margin + layout.icon.cx,
                                      layout.margin + layout.icon.cy},
                                     font.font);
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, iconName)), 0);
    }
    const int textTop = layout.margin + (bodyHeight - layout.text.bottom) / 2;
    AddControl(box, instance, WC_STATICW, text.c_str(),
               SS_NOPREFIX | ((type & MB_RIGHT) ? SS_RIGHT : SS_LEFT), kTextId,
               {textLeft, textTop, client.cx - layout.margin, textTop + layout.text.bottom},
               font.font);
    const size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    int x = client.cx - layout.margin - buttonsWidth;
    const int y = client.cy - layout.margin - layout.button.cy;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        AddControl(box, instance, WC_BUTTONW, buttons[i].label,
                   kind | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), buttons[i].id,
                   {x, y, x + layout.button.cx, y + layout.button.cy}, font.font);
        x += layout.button.cx + layout.gap;
    }
    state.defaultId = buttons[defaultIndex].id;
    SendMessageW(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(box, state.defaultId)),
                 TRUE);
    return box;
}

}  // namespace
}  // namespace platform::user

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    const std::u16string body(text ? platform::WideView(text) : u"");
    const std::u16string title(caption ? platform::WideView(caption) : u"Error");
    return static_cast<int>(platform::user::RunModalDialog(owner, [&](HWND root) {
        return platform::user::BuildMessageBox(root, body, title, type);
    }));
}

// There is no sound here: the beep is only acknowledged.
BOOL MessageBeep(UINT) {
    return TRUE;
}
