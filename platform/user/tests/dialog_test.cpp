#include <gmock/gmock.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "dialog_template_writer.h"
#include "modal_script.h"
#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;
using ::testing::ElementsAre;

namespace {

constexpr UINT kEndNow = WM_APP + 1;

// The messages the dialog procedure got, in order.
std::vector<UINT>& DialogMessages() {
    static std::vector<UINT> messages;
    return messages;
}

// The WM_COMMAND ids the dialog procedure got.
std::vector<int>& Commands() {
    static std::vector<int> commands;
    return commands;
}

constexpr LPARAM kEndWhenRunning = -1;

// Records every message. WM_INITDIALOG's lParam asks for an end: a value ends the dialog at
// once with it, kEndWhenRunning posts the end (42) for the dialog's loop.
INT_PTR CALLBACK RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogMessages().push_back(message);
    switch (message) {
        case WM_INITDIALOG:
            if (lParam == kEndWhenRunning)
                PostMessageW(dialog, kEndNow, 42, 0);
            else if (lParam)
                EndDialog(dialog, lParam);
            return TRUE;
        case kEndNow:
            EndDialog(dialog, static_cast<INT_PTR>(wParam));
            return TRUE;
        case WM_COMMAND:
            Commands().push_back(LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

ControlSpec Control(int id, DWORD style, RECT units = {10, 10, 50, 24}) {
    return {u"Recorder", u"", id, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | style), units};
}

bool Has(const std::vector<UINT>& messages, UINT message) {
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

size_t IndexOf(const std::vector<UINT>& messages, UINT message) {
    return static_cast<size_t>(std::find(messages.begin(), messages.end(), message) -
                               messages.begin());
}

TEST(Dialog, ModalDialogInitialisesBeforeItPaintsAndReturnsEndDialogsValue) {
    RegisterRecorder();
    const HWND owner = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300);
    DialogSpec spec{u"Modal", DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE};
    spec.controls = {Control(7, WS_TABSTOP)};
    bool ownerDisabledWhileOpen = false;
    Journal().clear();
    const auto bytes = WriteDialogTemplate(spec);
    // The owner is disabled while the dialog runs: seen from the WM_ENABLE it gets.
    ModalScript script;
    script.OnDialog(u"Modal", [](HWND) {});
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, AsTemplate(bytes), owner,
                                                   RecordingDialog, kEndWhenRunning);
    for (const Received& r : Journal())
        ownerDisabledWhileOpen |= r.hwnd == owner && r.message == WM_ENABLE && r.wParam == FALSE;

    EXPECT_EQ(result, 42);
    EXPECT_TRUE(ownerDisabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(owner));
    const std::vector<UINT>& messages = DialogMessages();
    ASSERT_TRUE(Has(messages, WM_INITDIALOG));
    EXPECT_LT(IndexOf(messages, WM_SETFONT), IndexOf(messages, WM_INITDIALOG));
    EXPECT_LT(IndexOf(messages, WM_INITDIALOG), IndexOf(messages, WM_SHOWWINDOW));
    EXPECT_LT(IndexOf(messages, WM_INITDIALOG), IndexOf(messages, WM_ERASEBKGND));
}

TEST(Dialog, EndDialogDuringInitDialogReturnsWithoutShowing) {
    RegisterRecorder();
    DialogSpec spec{u"Gone", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE};
    const auto bytes = WriteDialogTemplate(spec);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(bytes), nullptr, RecordingDialog, 9), 9);
    EXPECT_FALSE(Has(DialogMessages(), WM_SHOWWINDOW));
    EXPECT_FALSE(Has(DialogMessages(), WM_PAINT));
}

TEST(Dialog, BadTemplateFailsWithMinusOne) {
    const DWORD garbage[4] = {0x12345678, 0, 0, 0};
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(garbage), nullptr,
                                      RecordingDialog, 0),
              -1);
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, RecordingDialog, 0),
              nullptr);
}

struct UnitsCase {
    const char16_t* face;
    WORD pointSize;
    int dpi;
    RECT pixels;  // of the control at 10, 10 sized 40 x 14 dialog units
};

class DialogUnits : public ::testing::TestWithParam<UnitsCase> {};

// Base units 6x13, 7x16, 9x20 ("MS Shell Dlg" 8 pt) and 7x16, 9x20, 11x24 ("Verdana" 10 pt) at
// 96, 120 and 144 dpi; x * units / 4 and y * units / 8, rounded.
INSTANTIATE_TEST_SUITE_P(Faces, DialogUnits,
                         ::testing::Values(UnitsCase{u"MS Shell Dlg", 8, 96, {15, 16, 75, 39}},
                                           UnitsCase{u"MS Shell Dlg", 8, 120, {18, 20, 88, 48}},
                                           UnitsCase{u"MS Shell Dlg", 8, 144, {23, 25, 113, 60}},
                                           UnitsCase{u"MS Sans Serif", 8, 96, {15, 16, 75, 39}},
                                           UnitsCase{u"Verdana", 10, 96, {18, 20, 88, 48}},
                                           UnitsCase{u"Verdana", 10, 144, {28, 30, 138, 72}}),
                         [](const ::testing::TestParamInfo<UnitsCase>& param) {
                             std::string face = platform::Utf16ToUtf8(param.param.face);
                             std::erase(face, ' ');
                             return face + std::to_string(param.param.dpi) + "dpi";
                         });

TEST_P(DialogUnits, ControlsArePlacedFromTheFontsBaseUnits) {
    const UnitsCase& c = GetParam();
    platform::gdi::SetScreenResolution(c.dpi, c.dpi);
    RegisterRecorder();
    DialogSpec spec{u"Units"};
    spec.face = c.face;
    spec.pointSize = c.pointSize;
    spec.controls = {Control(5, 0)};
    const auto bytes = WriteDialogTemplate(spec);
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, AsTemplate(bytes), nullptr, RecordingDialog, 0);
    ASSERT_NE(dialog, nullptr);
    RECT placed;
    GetWindowRect(GetDlgItem(dialog, 5), &placed);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed, c.pixels);
    RECT mapped{10, 10, 50, 24};
    ASSERT_TRUE(MapDialogRect(dialog, &mapped));
    EXPECT_EQ(mapped, c.pixels);
    DestroyWindow(dialog);
}

TEST(Dialog, MirroredDialogPlacesControlsFromTheRight) {
    RegisterRecorder();
    DialogSpec spec{u"Mirrored"};
    spec.exStyle = WS_EX_LAYOUTRTL;
    spec.units = {0, 0, 100, 50};
    spec.controls = {Control(5, 0)};
    const auto bytes = WriteDialogTemplate(spec);
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, AsTemplate(bytes), nullptr, RecordingDialog, 0);
    ASSERT_NE(dialog, nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 150);  // 100 units of 6 / 4
    RECT placed;
    GetWindowRect(GetDlgItem(dialog, 5), &placed);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 150 - 75);
    EXPECT_EQ(placed.right, 150 - 15);
}

TEST(Dialog, TheFirstControlOfARepeatedIdIsFound) {
    RegisterRecorder();
    DialogSpec spec{u"Twice"};
    spec.controls = {Control(3, 0, {0, 0, 10, 10}), Control(3, 0, {20, 0, 30, 10})};
    const auto bytes = WriteDialogTemplate(spec);
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, AsTemplate(bytes), nullptr, RecordingDialog, 0);
    RECT placed;
    GetWindowRect(GetDlgItem(dialog, 3), &placed);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 0);
}

// Tab and Shift+Tab visit the visible, enabled WS_TABSTOP controls in template order, wrapping.
TEST(Dialog, TabMovesThroughTabStopsInTemplateOrder) {
    RegisterRecorder();
    DialogSpec spec{u"Tabs", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE};
    spec.controls = {Control(1, WS_TABSTOP), Control(2, 0), Control(3, WS_TABSTOP | WS_DISABLED),
                     Control(4, WS_TABSTOP)};
    const auto bytes = WriteDialogTemplate(spec);
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, AsTemplate(bytes), nullptr, RecordingDialog, 0);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, 1));
    auto press = [](UINT key, bool shift) {
        PressKey(key, shift);
        return GetDlgCtrlID(GetFocus());
    };
    EXPECT_EQ(press(VK_TAB, false), 4);
    EXPECT_EQ(press(VK_TAB, false), 1);
    EXPECT_EQ(press(VK_TAB, true), 4);
    EnableWindow(GetDlgItem(dialog, 3), TRUE);
    EXPECT_EQ(press(VK_TAB, true), 3);
}

TEST(Dialog, EnterPressesTheDefaultIdAndEscapeCancels) {
    RegisterRecorder();
    DialogSpec spec{u"Keys", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE};
    spec.controls = {Control(1, WS_TABSTOP)};
    const auto bytes = WriteDialogTemplate(spec);
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, AsTemplate(bytes), nullptr, RecordingDialog, 0);
    PressKey(VK_RETURN);
    SendMessageW(dialog, DM_SETDEFID, 1234, 0);
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), 1234);
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    EXPECT_THAT(Commands(), ElementsAre(IDOK, 1234, IDCANCEL));
}

struct NumberCase {
    const char16_t* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
};

TEST(Dialog, DlgItemIntReadsWholeNumbersOnly) {
    RegisterRecorder();
    DialogSpec spec{u"Numbers"};
    spec.controls = {Control(1, 0)};
    const auto bytes = WriteDialogTemplate(spec);
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, AsTemplate(bytes), nullptr, RecordingDialog, 0);
    const NumberCase cases[] = {
        {u"123", FALSE, TRUE, 123},
        {u" -5 ", TRUE, TRUE, static_cast<UINT>(-5)},
        {u"-5", FALSE, FALSE, 0},
        {u"12a", FALSE, FALSE, 0},
        {u"", TRUE, FALSE, 0},
        {u"4294967295", FALSE, TRUE, 4294967295u},
        {u"4294967296", FALSE, FALSE, 0},
        {u"2147483648", TRUE, FALSE, 0},
    };
    for (const NumberCase& c : cases) {
        SetDlgItemTextW(dialog, 1, c.text);
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 1, &translated, c.isSigned), c.value)
            << platform::Utf16ToUtf8(c.text);
        EXPECT_EQ(translated, c.translated) << platform::Utf16ToUtf8(c.text);
    }
    ASSERT_TRUE(SetDlgItemInt(dialog, 1, static_cast<UINT>(-17), TRUE));
    WCHAR text[16];
    GetDlgItemTextW(dialog, 1, text, 16);
    EXPECT_EQ(std::u16string(text), u"-17");
}

}  // namespace
