/*
 * Tests modal dialogs, message boxes, keyboard navigation in a dialog and the system menu. Modal
 * tests arm a ModalScript before the blocking call, with handlers keyed by strings that the titles
 * and texts shown here begin with. A handler runs while the dialog is open and drives it with
 * Click, PressKey and FindControl, after which the blocking call returns its result. Tests check
 * that Pending() is zero to prove every handler was used. SettingsSpec and SettingsDialog describe
 * one dialog that is run both modal and modeless.
 */
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <windows.h>

#include "dialog_template_writer.h"
#include "modal_script.h"
#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;

namespace {

// Returning TRUE marks a message as handled, and FALSE leaves it to default dialog handling. OK
// ends the dialog with 77, a value unlike IDOK, so a test can tell the EndDialog result from the
// ID of the button pressed.
INT_PTR CALLBACK SettingsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 77);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

DialogSpec SettingsSpec() {
    DialogSpec spec{u"Card settings"};
    // WS_GROUP starts a group, so the three radio buttons 10 to 12 form one group, the check box
    // 13 forms another, and OK with Cancel form a third; each group has one WS_TABSTOP on its
    // first control.
    spec.controls = {
        {u"#128",
         u"&Both sides",
         10,
         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
         {7, 7, 90, 17}},
        {u"#128", u"&Front only", 11, WS_VISIBLE | BS_AUTORADIOBUTTON, {7, 20, 90, 30}},
        {u"#128", u"&Back only", 12, WS_VISIBLE | BS_AUTORADIOBUTTON, {7, 33, 90, 43}},
        {u"#128",
         u"&Overlay",
         13,
         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
         {7, 50, 90, 60}},
        {u"#128",
         u"OK",
         IDOK,
         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
         {90, 75, 140, 89}},
        {u"#128", u"Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {145, 75, 195, 89}},
    };
    return spec;
}

TEST(Modal, ClickOnOkReturnsWhatTheDialogEndsWith) {
    RegisterRecorder();
    const HWND owner = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400);
    ModalScript script;
    script.OnDialog(u"Card settings", [](HWND dialog) {
        // Clicking radio 12 before OK shows that selecting a radio button does not close the
        // dialog; only OK does, and the result is 77, not IDOK.
        Click(FindControl(dialog, 12));
        Click(FindControl(dialog, IDOK));
    });
    const auto bytes = WriteDialogTemplate(SettingsSpec());
    // DialogBoxIndirectParamW blocks until EndDialog, and the scripted handler runs inside it.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(bytes), owner, SettingsDialog, 0), 77);
    EXPECT_EQ(script.Pending(), 0u);
    // The owner is disabled while the modal dialog runs and must be enabled again once it ends.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST(Modal, MessageBoxAnswersTheButtonPressed) {
    ModalScript script;
    // OnMessageBox returns the script so handlers chain; both must be used for Pending() to be
    // zero.
    script.OnMessageBox(u"Replace the ribbon", IDNO).OnMessageBox(u"Ribbon low", IDOK);
    EXPECT_EQ(
        MessageBoxW(nullptr, u"Replace the ribbon now?", u"Printer", MB_YESNO | MB_ICONQUESTION),
        IDNO);
    // Cancel is the default button here, but the scripted answer IDOK is what the box returns.
    EXPECT_EQ(MessageBoxW(nullptr, u"Ribbon low", u"Printer", MB_OKCANCEL | MB_DEFBUTTON2), IDOK);
    EXPECT_EQ(script.Pending(), 0u);
}

TEST(Modal, MessageBoxKeysFollowItsButtons) {
    struct Case {
        UINT type;
        UINT key;
        int answer;
    };
    // Enter presses the default button; Escape answers Cancel, or OK in a box with only OK.
    const Case cases[] = {
        {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
        {MB_YESNOCANCEL, VK_RETURN, IDYES},
        {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_OK, VK_ESCAPE, IDOK},
    };
    for (const Case& c : cases) {
        ModalScript script;
        // The handler presses a key instead of naming an answer, so the result comes from the
        // box's own key handling; for example, Enter in MB_OKCANCEL | MB_DEFBUTTON2 presses the
        // second button, Cancel.
        script.OnMessageBox(u"Go on?", [&](HWND) { PressKey(c.key); });
        EXPECT_EQ(MessageBoxW(nullptr, u"Go on?", u"Printer", c.type), c.answer) << c.type;
    }
}

TEST(Modal, AnUnexpectedDialogFailsTheTestByItsTitleAndText) {
    // With no script at all, showing a box records a non-fatal failure naming the caption and the
    // text.
    EXPECT_NONFATAL_FAILURE(MessageBoxW(nullptr, u"The ribbon is empty.", u"Card printer", MB_OK),
                            "Card printer: The ribbon is empty.");
    ModalScript script;
    // A script whose only handler does not match the text produces the "unexpected modal dialog"
    // failure instead.
    script.OnMessageBox(u"another text", IDOK);
    EXPECT_NONFATAL_FAILURE(MessageBoxW(nullptr, u"The ribbon is empty.", u"Card printer", MB_OK),
                            "unexpected modal dialog");
}

// Arrow keys move through a radio group and check as they go; Tab enters a group at its
// checked button and leaves it for the next group.
TEST(Modal, RadioGroupsAndTabOrder) {
    RegisterRecorder();
    const auto bytes = WriteDialogTemplate(SettingsSpec());
    // Created modeless, so the test can press keys and check focus between steps.
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, AsTemplate(bytes), nullptr, SettingsDialog, 0);
    // Checking 11 first makes Tab enter the radio group at 11, not at 10.
    CheckRadioButton(dialog, 10, 12, 11);
    SetFocus(GetNextDlgTabItem(dialog, nullptr, FALSE));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 11);
    auto press = [](UINT key, bool shift = false) {
        PressKey(key, shift);
        return GetDlgCtrlID(GetFocus());
    };
    // Down moves focus to 12 and, as an auto radio button, checks it and clears 11.
    EXPECT_EQ(press(VK_DOWN), 12);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_UNCHECKED);
    // Tab leaves the radio group for the next group, the check box 13.
    EXPECT_EQ(press(VK_TAB), 13);
    // Space toggles the auto check box without moving focus.
    EXPECT_EQ(press(VK_SPACE), 13);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 13), BST_CHECKED);
    // Shift+Tab goes back into the radio group at its checked button, now 12.
    EXPECT_EQ(press(VK_TAB, true), 12);
    EXPECT_EQ(press(VK_UP), 11);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_CHECKED);
}

TEST(Modal, SystemMenuFollowsTheWindowsBoxes) {
    RegisterRecorder();
    // Caption and system menu but no minimize or maximize box.
    const HWND plain =
        MakeRecorder(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 300, 200);
    const HMENU menu = GetSystemMenu(plain, FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 7);
    EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(SC_MINIMIZE));
    // EnableMenuItem returns the previous state, which was grayed because the window has no
    // minimize box.
    EXPECT_TRUE(EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | MF_ENABLED) & MF_GRAYED);
    ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, SC_MAXIMIZE, u"Ma&ximize"));
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(SC_MAXIMIZE));
    WCHAR label[32];
    // Inserting at position 0 shifts the other items down; the returned length 9 counts every
    // character of "Ma&ximize", the ampersand included.
    EXPECT_EQ(GetMenuStringW(menu, 0, label, 32, MF_BYPOSITION), 9);
    // A value that is no menu handle fails with ERROR_INVALID_MENU_HANDLE.
    EXPECT_FALSE(InsertMenuW(reinterpret_cast<HMENU>(0x4242), 0, MF_BYPOSITION, 1, u"x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));

    const HWND boxed = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    // WS_OVERLAPPEDWINDOW has the boxes, so SC_MINIMIZE iconizes the window and SC_RESTORE brings
    // back its rectangle, 10 + 300 = 310 on the right.
    SendMessageW(boxed, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(boxed));
    SendMessageW(boxed, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(boxed));
    RECT restored;
    GetWindowRect(boxed, &restored);
    EXPECT_EQ(restored.left, 10);
    EXPECT_EQ(restored.right, 310);
}

TEST(Modal, SystemMenuGoesWithItsWindowAndIsNoWindowHandle) {
    RegisterRecorder();
    const HWND window = MakeRecorder(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    const HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    // Menu handles and window handles are not interchangeable in either direction.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(menu)));
    EXPECT_FALSE(DestroyMenu(reinterpret_cast<HMENU>(window)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_EQ(GetMenuItemCount(menu), 7);

    // Destroying the window also destroys its system menu, so the old handle then gives -1 and
    // ERROR_INVALID_MENU_HANDLE.
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
}

}  // namespace
