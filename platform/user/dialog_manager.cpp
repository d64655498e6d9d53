// Dialogs: modal and modeless dialogs, DefDlgProcW, keyboard navigation (IsDialogMessageW)
// and dialog units.
#include <algorithm>
#include <functional>
#include <vector>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "gdi_application/device_caps.h"
#include "user/control_support.h"
#include "user/dialog_builder.h"
#include "user/dialog_state.h"
#include "user/dialog_units.h"
#include "user/modal_loop.h"
#include "user/window.h"

using namespace platform::user;

namespace {

// Called with each modal dialog just before its loop starts; empty until SetModalHook sets one.
platform::user::ModalHook modalHook;

// A control can take focus by keyboard only when it is both visible and enabled.
bool IsNavigable(HWND hwnd) {
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's answer to a message its procedure handled: the procedure's own for the
// messages that answer a value, else DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    // The range from WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC covers every WM_CTLCOLOR message,
    // whose answer is a brush.
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_INITDIALOG || message == WM_QUERYNEWPALETTE;
}

// Null when no default id is recorded or no child has that id.
HWND DefaultButton(HWND dialog) {
    const DialogState* state = FindDialogState(dialog);
    return state && state->defaultId ? GetDlgItem(dialog, state->defaultId) : nullptr;
}

// The old default loses its default look only when the id moves to another control; the new
// control gets BS_DEFPUSHBUTTON only if it answers as a push button.
void SetDefaultId(HWND dialog, int id) {
    DialogState* state = FindDialogState(dialog);
    if (!state)
        return;
    const HWND previous = DefaultButton(dialog);
    state->defaultId = id;
    const HWND next = GetDlgItem(dialog, id);
    if (previous && previous != next)
        SendMessageW(previous, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (next &&
        (SendMessageW(next, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        SendMessageW(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Focus moves to a control: an edit control gets its text selected; a push button taking the
// focus shows itself as the default, and leaving it gives the default back.
void FocusControl(HWND dialog, HWND control) {
    if (!control)
        return;
    const LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
    const HWND standingDefault = DefaultButton(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LRESULT childCode = SendMessageW(child, WM_GETDLGCODE, 0, 0);
        if (!(childCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        // When focus goes to a push button, that button shows as default; otherwise the recorded
        // default does. Only buttons whose look differs are restyled.
        const bool isDefault = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                                   ? child == control
                                   : child == standingDefault;
        const bool showsDefault = (childCode & DLGC_DEFPUSHBUTTON) != 0;
        if (isDefault != showsDefault)
            SendMessageW(child, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    SetFocus(control);
}

LRESULT NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target;
    // A non-zero LOWORD(lParam) means wParam is the control itself; otherwise a non-zero wParam
    // asks for the previous tab stop from the focus.
    if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
    else
        target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    FocusControl(dialog, target);
    return 0;
}

void PressButton(HWND dialog, int id) {
    const HWND button = GetDlgItem(dialog, id);
    // A disabled button is not pressed; a missing one still sends WM_COMMAND with a null handle,
    // so IDOK and IDCANCEL reach the procedure without such buttons.
    if (button && !IsWindowEnabled(button))
        return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            const auto hdc = reinterpret_cast<HDC>(wParam);
            // The dialog's own WM_CTLCOLORDLG answer paints the background, with the 3D face
            // colour when it gives no brush.
            auto brush = reinterpret_cast<HBRUSH>(
                SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
            if (!brush)
                brush = GetSysColorBrush(COLOR_3DFACE);
            RECT client;
            GetClientRect(dialog, &client);
            FillRect(hdc, &client, brush);
            return TRUE;
        }
        case WM_CLOSE:
            PressButton(dialog, IDCANCEL);
            return 0;
        case WM_NEXTDLGCTL:
            return NextControl(dialog, wParam, lParam);
        case DM_GETDEFID: {
            const DialogState* state = FindDialogState(dialog);
            return state && state->defaultId ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
        }
        case DM_SETDEFID:
            SetDefaultId(dialog, static_cast<int>(wParam));
            return TRUE;
        case WM_SETFOCUS: {
            const DialogState* state = FindDialogState(dialog);
            // Focus returns to the child saved on deactivation if it still exists, else to the
            // first tab stop.
            HWND target = state && IsWindow(state->savedFocus) ? state->savedFocus : nullptr;
            if (!target)
                target = GetNextDlgTabItem(dialog, nullptr, FALSE);
            if (target)
                SetFocus(target);
            return 0;
        }
        case WM_ACTIVATE:
            // Deactivation remembers which child had the focus; activation restores it through
            // WM_SETFOCUS.
            if (DialogState* state = FindDialogState(dialog);
                state && LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(dialog, focus))
                    state->savedFocus = focus;
            } else if (LOWORD(wParam) != WA_INACTIVE) {
                SendMessageW(dialog, WM_SETFOCUS, 0, 0);
            }
            return 0;
        case WM_SETFONT:
            if (DialogState* state = FindDialogState(dialog))
                state->font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT: {
            const DialogState* state = FindDialogState(dialog);
            return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
        }
        case WM_NCDESTROY:
            // After RemoveDialogState, FindDialogState gives null for this dialog, which the modal
            // loop and RunModalDialog treat as ended.
            if (const DialogState* state = FindDialogState(dialog); state && state->ownedFont)
                DeleteObject(state->ownedFont);
            RemoveDialogState(dialog);
            return DefWindowProcW(dialog, message, wParam, lParam);
        default:
            return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

// The loop of a modal dialog: until EndDialog, every message of the thread goes through
// IsDialogMessageW. WM_QUIT ends the loop and is posted again for the outer loop.
void RunModalLoop(HWND dialog) {
    for (;;) {
        // Checked before each wait, so the WM_NULL posted by EndDialog wakes GetMessageW and the
        // next pass sees ended.
        const DialogState* state = FindDialogState(dialog);
        if (!state || state->ended || !IsWindow(dialog))
            return;
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        // IsDialogMessageW dispatches every message for the dialog itself; only messages for other
        // windows are dispatched here.
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace

namespace platform::user {

// Disables the owner's top-level window only if it was enabled, so only what was disabled here is
// enabled again. Returns -1 when build fails, and 0 when the state is gone without EndDialog.
INT_PTR RunModalDialog(HWND owner, const std::function<HWND(HWND root)>& build) {
    const HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    const bool disableOwner = root && IsWindowEnabled(root);
    if (disableOwner)
        EnableWindow(root, FALSE);
    const HWND dialog = build(root);
    INT_PTR result = -1;
    if (dialog) {
        const DialogState* state = FindDialogState(dialog);
        // A dialog ended during WM_INITDIALOG is never shown and runs no loop.
        if (state && !state->ended) {
            ShowWindow(dialog, SW_SHOWNORMAL);
            UpdateWindow(dialog);
            if (modalHook)
                modalHook(dialog);
            RunModalLoop(dialog);
        }
        state = FindDialogState(dialog);
        result = state ? state->result : 0;
    }
    if (disableOwner)
        EnableWindow(root, TRUE);
    if (dialog && IsWindow(dialog)) {
        // Activation is handed back to the root before the dialog is destroyed, so the owner does
        // not lose it.
        if (root && GetActiveWindow() == dialog)
            SetActiveWindow(root);
        DestroyWindow(dialog);
    }
    return result;
}

}  // namespace platform::user

namespace {

INT_PTR RunModal(HINSTANCE instance, const void* dialogTemplate, size_t size, HWND owner,
                 DLGPROC dialogProc, LPARAM initParam) {
    return RunModalDialog(owner, [&](HWND root) {
        // mayShow is false because RunModalDialog shows the dialog itself after checking it has
        // not ended.
        return BuildDialog(instance, dialogTemplate, size, root, dialogProc, initParam, false);
    });
}

// The dialog's own child that holds `hwnd` (a combo box for its edit).
HWND DialogChild(HWND dialog, HWND hwnd) {
    // Climbs parents to a direct child of the dialog; a window outside the dialog comes back
    // unchanged.
    while (hwnd && GetParent(hwnd) != dialog && IsChild(dialog, hwnd))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// Tab into a group of radio buttons lands on the checked one.
HWND CheckedRadioOfGroup(HWND control) {
    // A control that is not a radio button is its own target; among radios, the checked navigable
    // member of the group wins, else the control itself.
    if (!(SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
        return control;
    for (HWND member : GroupOf(control)) {
        if ((SendMessageW(member, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) && IsNavigable(member) &&
            SendMessageW(member, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return member;
    }
    return control;
}

// Steps through the group cyclically from the control, skipping hidden or disabled members: in a
// group of 4 at index 0, going back tries 3, 2, 1 and then 0.
HWND InGroupOrder(HWND control, bool previous) {
    const std::vector<HWND> group = GroupOf(control);
    const auto at = std::find(group.begin(), group.end(), control);
    if (at == group.end())
        return control;
    const size_t index = static_cast<size_t>(at - group.begin());
    for (size_t step = 1; step <= group.size(); ++step) {
        const size_t next =
            previous ? (index + group.size() - step) % group.size() : (index + step) % group.size();
        if (IsNavigable(group[next]))
            return group[next];
    }
    return control;
}

bool IsInDialog(HWND dialog, HWND hwnd) {
    return hwnd == dialog || IsChild(dialog, hwnd);
}

bool HandleKey(HWND dialog, const MSG& msg) {
    const HWND focus = msg.hwnd;
    // The dialog itself has no code; a control receives the key message so it can claim that very
    // key.
    const LRESULT code = focus == dialog ? 0
                                         : SendMessageW(focus, WM_GETDLGCODE, msg.wParam,
                                                        reinterpret_cast<LPARAM>(&msg));
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg.wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                return false;
            // Shift held down (GetKeyState negative) makes wParam 1, which asks WM_NEXTDLGCTL for
            // the previous tab stop.
            SendMessageW(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS)
                return false;
            const HWND next =
                GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
            if (next && next != focus) {
                FocusControl(dialog, next);
                const LRESULT nextCode = SendMessageW(next, WM_GETDLGCODE, 0, 0);
                // An auto radio button reached by an arrow is also clicked, so moving through the
                // group checks it.
                if ((nextCode & DLGC_RADIOBUTTON) &&
                    (GetWindowLongPtrW(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessageW(next, BM_CLICK, 0, 0);
            }
            // Arrow keys are consumed even when there is nowhere to move.
            return true;
        }
        case VK_RETURN: {
            if (code & DLGC_WANTALLKEYS)
                return false;
            // Enter presses the focused default push button, else the id from DM_GETDEFID, else
            // IDOK.
            int id = IDOK;
            if (code & DLGC_DEFPUSHBUTTON)
                id = GetDlgCtrlID(focus);
            else if (const LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
                     HIWORD(answer) == DC_HASDEFID)
                id = LOWORD(answer);
            PressButton(dialog, id);
            return true;
        }
        case VK_ESCAPE:
            PressButton(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace

namespace platform::user {

void SetModalHook(ModalHook hook) {
    // Replaces the hook for every later modal dialog; an empty hook turns it off.
    modalHook = std::move(hook);
}

}  // namespace platform::user

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam) {
    return RunModal(instance, dialogTemplate, kInMemoryTemplateSize, owner, dialogProc, initParam);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc,
                        LPARAM initParam) {
    size_t size = 0;
    const void* found = FindDialogTemplate(instance, templateName, &size);
    // A missing template gives -1, the same as a failed build.
    if (!found)
        return -1;
    return RunModal(instance, found, size, owner, dialogProc, initParam);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam) {
    return BuildDialog(instance, dialogTemplate, kInMemoryTemplateSize, owner, dialogProc,
                       initParam, true);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc,
                        LPARAM initParam) {
    size_t size = 0;
    const void* found = FindDialogTemplate(instance, templateName, &size);
    if (!found)
        return nullptr;
    return BuildDialog(instance, found, size, owner, dialogProc, initParam, true);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    // Only marks the state and hides the dialog: RunModalDialog destroys a modal dialog after its
    // loop sees ended, and a modeless one is left to its caller.
    DialogState* state = FindDialogState(dialog);
    if (!state)
        return platform::Fail(ERROR_INVALID_WINDOW_HANDLE);
    state->ended = true;
    state->result = result;
    ShowWindow(dialog, SW_HIDE);
    PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (proc) {
        // Reset so that an answer the procedure left for an earlier message is not returned for
        // this one.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(dialog, message, wParam, lParam);
        // If the procedure handled the message but destroyed the dialog, its own value is
        // returned, since DWLP_MSGRESULT can no longer be read.
        if (handled && IsWindow(dialog)) {
            return AnswersDirectly(message) ? handled : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
        }
        if (handled || !IsWindow(dialog))
            return handled;
    }
    return DefaultHandling(dialog, message, wParam, lParam);
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    // Messages for windows outside the dialog are left to the caller to dispatch.
    if (!msg || !IsWindow(dialog) || !msg->hwnd || !IsInDialog(dialog, msg->hwnd))
        return FALSE;
    if (msg->message == WM_KEYDOWN && HandleKey(dialog, *msg))
        return TRUE;
    // The characters of Tab, Enter and Escape reach only a control that wants those keys.
    if (msg->message == WM_CHAR &&
        (msg->wParam == u'\t' || msg->wParam == u'\r' || msg->wParam == 0x1B)) {
        // Tab is wanted with DLGC_WANTTAB or DLGC_WANTMESSAGE, Enter and Escape only with
        // DLGC_WANTMESSAGE; an unwanted character is swallowed by returning TRUE without dispatch.
        const LRESULT code =
            SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        const LRESULT wanted =
            msg->wParam == u'\t' ? DLGC_WANTTAB | DLGC_WANTMESSAGE : DLGC_WANTMESSAGE;
        if (!(code & wanted))
            return TRUE;
    }
    // Every other message for the dialog is dispatched here, so TRUE tells the caller not to
    // dispatch it again.
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    // From a grandchild such as a combo box's edit, the search starts at the dialog child that
    // holds it.
    control = DialogChild(dialog, control);
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    if (children.empty())
        return nullptr;
    const auto at = std::find(children.begin(), children.end(), control);
    const size_t count = children.size();
    // With no known start, the index is chosen so the first step lands on the first child going
    // forward or the last going back: with 5 children, forward starts at 4 and step 1 gives 0.
    const size_t index = at == children.end() ? (previous ? 0 : count - 1)
                                              : static_cast<size_t>(at - children.begin());
    for (size_t step = 1; step <= count; ++step) {
        const HWND next =
            children[previous ? (index + count - step) % count : (index + step) % count];
        if (IsNavigable(next) && (GetWindowLongPtrW(next, GWL_STYLE) & WS_TABSTOP))
            return CheckedRadioOfGroup(next);
    }
    // When no child is a navigable tab stop, the start control comes back.
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    // A control that is not in the dialog falls back to the first tab stop.
    if (!control || !IsChild(dialog, control))
        return GetNextDlgTabItem(dialog, nullptr, FALSE);
    return InGroupOrder(DialogChild(dialog, control), previous != FALSE);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const DialogState* state = FindDialogState(dialog);
    // A null rect also fails with ERROR_INVALID_WINDOW_HANDLE.
    if (!state || !rect)
        return platform::Fail(ERROR_INVALID_WINDOW_HANDLE);
    *rect = DialogUnitsToPixels(*rect, state->baseUnits);
    return TRUE;
}

// The system font's base units: 8 x 16 at 96 dpi.
LONG GetDialogBaseUnits() {
    const SIZE dpi = platform::gdi::ScreenResolution();
    // At 144 dpi this gives 12 x 24, with the width in the low word.
    return MAKELONG(MulDiv(8, dpi.cx, 96), MulDiv(16, dpi.cy, 96));
}
