/*
 * Turns a dialog template into live windows. BuildDialog parses the bytes, picks the font and its
 * base units, converts the template's dialog units to pixels, creates the dialog hidden, records
 * its DialogState and then creates each item as a child control. Once the controls exist it finds
 * the default push button and the first tab stop, sends WM_INITDIALOG and shows the dialog only
 * when allowed. FindDialogTemplate supplies template bytes from a module's resources, and the
 * helpers map predefined class ordinals, centre dialogs and mirror controls for right-to-left
 * layouts.
 */
#include "user/dialog_builder.h"

#include <platform_extensions.h>

#include "resources/dialog_template.h"
#include "user/dialog_state.h"
#include "user/dialog_units.h"

namespace platform::user {
namespace {

// Maps the template's predefined class ordinals 0x80 to 0x85 to class names; any other ordinal
// gives null, which makes that control fail.
LPCWSTR PredefinedClass(WORD ordinal) {
    switch (ordinal) {
        case 0x80:
            return WC_BUTTONW;
        case 0x81:
            return WC_EDITW;
        case 0x82:
            return WC_STATICW;
        case 0x83:
            return WC_LISTBOXW;
        case 0x84:
            return WC_SCROLLBARW;
        case 0x85:
            return WC_COMBOBOXW;
        default:
            return nullptr;
    }
}

// A title given as an ordinal names a resource ("#n"), as static icons and bitmaps take it.
std::u16string TitleOf(const resources::NameOrOrdinal& title) {
    // An ordinal of 5 gives the title "#5"; an ordinal of 0 falls through to the name.
    if (title.ordinal)
        return u"#" + Utf8ToUtf16(std::to_string(title.ordinal));
    return title.name;
}

RECT UnitsRect(SHORT x, SHORT y, SHORT cx, SHORT cy) {
    // Turns the template's origin-and-extent form into corners: x 10, y 20, cx 50, cy 14 gives
    // {10, 20, 60, 34}.
    return {x, y, x + cx, y + cy};
}

// A DS_CENTER dialog's place: centred on its owner, or on the screen without one.
POINT CentredOrigin(const resources::DialogTemplate& t, HWND owner, SIZE windowSize) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Only a dialog with an owner and without WS_CHILD centres on the owner's top-level window;
    // all others centre on the screen from 0,0.
    if (owner && !(t.head.style & WS_CHILD))
        GetWindowRect(GetAncestor(owner, GA_ROOT), &area);
    // With an area 1920 wide and a window 400 wide, left is (1920 - 400) / 2 = 760; a window
    // larger than the area gets a negative offset.
    return {area.left + (area.right - area.left - windowSize.cx) / 2,
            area.top + (area.bottom - area.top - windowSize.cy) / 2};
}

bool MakeControl(HWND dialog, HINSTANCE instance, const resources::DialogItem& item,
                 const DialogState& state, LONG clientWidth, bool mirrored) {
    const LPCWSTR className = item.windowClass.ordinal ? PredefinedClass(item.windowClass.ordinal)
                                                       : item.windowClass.name.c_str();
    if (!className)
        return false;
    RECT pixels = DialogUnitsToPixels(
        UnitsRect(item.head.x, item.head.y, item.head.cx, item.head.cy), state.baseUnits);
    // Reflects the control across the client width: in a 300-pixel client a control from 10 to 60
    // moves to 240 to 290, keeping its width.
    if (mirrored) {
        const LONG width = pixels.right - pixels.left;
        pixels.left = clientWidth - pixels.right;
        pixels.right = pixels.left + width;
    }
    const std::u16string title = TitleOf(item.title);
    DWORD exStyle = item.head.exStyle | WS_EX_NOPARENTNOTIFY;
    if (mirrored)
        exStyle |= WS_EX_LAYOUTRTL;
    // The item's creation data goes to the control as lpParam only when the template has some.
    void* creationData =
        item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
    // WS_CHILD is forced and WS_POPUP removed so every item is a child of the dialog; the item id
    // becomes the control id through the menu argument.
    const HWND control = CreateWindowExW(
        exStyle, className, title.c_str(), (item.head.style | WS_CHILD) & ~WS_POPUP, pixels.left,
        pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, dialog,
        reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.head.id)), instance, creationData);
    if (!control)
        return false;
    // FALSE asks for no redraw; the dialog is still hidden at this point.
    if (state.font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    return true;
}

HWND FirstTabStop(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return child;
    }
    return nullptr;
}

// The first child answering DLGC_DEFPUSHBUTTON gives the default id; with none, defaultId stays as
// AddDialogState left it.
void FindDefaultButton(HWND dialog, DialogState& state) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            state.defaultId = GetDlgCtrlID(child);
            return;
        }
    }
}

}  // namespace

const void* FindDialogTemplate(HINSTANCE instance, LPCWSTR name, size_t* size) {
    const HRSRC found = FindResourceW(instance, name, RT_DIALOG);
    if (!found)
        return Fail<const void*>(ERROR_RESOURCE_NAME_NOT_FOUND);
    *size = SizeofResource(instance, found);
    return LockResource(LoadResource(instance, found));
}

HWND BuildDialog(HINSTANCE instance, const void* dialogTemplate, size_t size, HWND owner,
                 DLGPROC dialogProc, LPARAM initParam, bool mayShow, StyleChange change) {
    if (!dialogTemplate)
        return Fail<HWND>(ERROR_INVALID_PARAMETER);
    // Parsing reads no further than size, which for an in-memory template is
    // kInMemoryTemplateSize.
    const auto parsed =
        resources::ParseDialogTemplate({static_cast<const BYTE*>(dialogTemplate), size});
    if (!parsed)
        return Fail<HWND>(ERROR_INVALID_PARAMETER);
    const resources::DialogTemplate& t = *parsed;
    // The template's font counts only with DS_SETFONT; otherwise MakeDialogFont gets nullopt.
    const DialogFont font = MakeDialogFont((t.head.style & DS_SETFONT) ? t.font : std::nullopt);
    const RECT client =
        DialogUnitsToPixels(UnitsRect(t.head.x, t.head.y, t.head.cx, t.head.cy), font.baseUnits);
    // StyleChange removes bits, then adds bits; WS_VISIBLE is always stripped so that controls and
    // WM_INITDIALOG come before the dialog can appear.
    const DWORD style = ((t.head.style & ~change.remove) | change.add) & ~WS_VISIBLE;
    DWORD exStyle = t.head.exStyle | change.addEx;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // AdjustWindowRectEx grows the client size by the frame of the final style, so the client area
    // keeps its dialog-unit size.
    RECT window{0, 0, client.right - client.left, client.bottom - client.top};
    AdjustWindowRectEx(&window, style, FALSE, exStyle);
    const SIZE windowSize{window.right - window.left, window.bottom - window.top};
    POINT origin{client.left, client.top};
    // The template places a dialog in its owner's client coordinates (a child dialog in its
    // parent's), on the screen with DS_ABSALIGN.
    if (style & DS_CENTER)
        origin = CentredOrigin(t, owner, windowSize);
    else if (owner && !(style & (DS_ABSALIGN | WS_CHILD)))
        ClientToScreen(owner, &origin);
    // A class ordinal is passed as an integer name; an empty name means the standard dialog class
    // #32770.
    const LPCWSTR className = t.windowClass.ordinal        ? MAKEINTRESOURCEW(t.windowClass.ordinal)
                              : t.windowClass.name.empty() ? u"#32770"
                                                           : t.windowClass.name.c_str();
    const HWND dialog =
        CreateWindowExW(exStyle, className, t.title.c_str(), style, origin.x, origin.y,
                        windowSize.cx, windowSize.cy, owner, nullptr, instance, nullptr);
    if (!dialog)
        return nullptr;
    DialogState& state = AddDialogState(dialog);
    state.font = font.font;
    // ownedFont is the font made here and is deleted at WM_NCDESTROY; font can later be replaced
    // by WM_SETFONT.
    state.ownedFont = font.font;
    state.baseUnits = font.baseUnits;
    // The procedure is stored before the WM_SETFONT below, so DefDlgProcW can already forward that
    // message to it.
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialogProc));
    if (font.font)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font.font), FALSE);
    const bool mirrored = (exStyle & WS_EX_LAYOUTRTL) != 0;
    // With DS_NOFAILCREATE a control that cannot be made is skipped; without it the whole dialog
    // is destroyed and the call fails.
    for (const resources::DialogItem& item : t.items) {
        if (!MakeControl(dialog, instance, item, state, client.right - client.left, mirrored) &&
            !(t.head.style & DS_NOFAILCREATE)) {
            DestroyWindow(dialog);
            return Fail<HWND>(ERROR_CANNOT_FIND_WND_CLASS);
        }
    }
    FindDefaultButton(dialog, state);
    const HWND first = FirstTabStop(dialog);
    // A non-zero answer to WM_INITDIALOG asks for focus on the first tab stop; IsWindow guards
    // against a procedure that destroyed the dialog during the call.
    if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && first &&
        IsWindow(dialog))
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    // Looked up again because EndDialog during WM_INITDIALOG marks the state ended, and destroying
    // the dialog removes it.
    const DialogState* after = FindDialogState(dialog);
    // Modal callers pass mayShow false and show the dialog themselves once they know it has not
    // ended.
    if (mayShow && after && !after->ended && (t.head.style & WS_VISIBLE) &&
        !(change.remove & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return IsWindow(dialog) ? dialog : nullptr;
}

}  // namespace platform::user
