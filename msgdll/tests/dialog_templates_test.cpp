#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <windows.h>

#include "driver_files.h"
#include "layer_probes.h"
#include "window_driver.h"

namespace {

using testing_support::DialogTemplateProbe;
using testing_support::ProbeDialogTemplate;

const char16_t* const kModules[] = {
    u"cvamtur.dll", u"cvamdeu.dll", u"cvamita.dll", u"cvamplk.dll", u"cvamdan.dll", u"cvamchs.dll",
    u"cvamrus.dll", u"cvamkor.dll", u"cvamspa.dll", u"cvamara.dll", u"cvamcht.dll", u"cvamrom.dll",
    u"cvamusa.dll", u"cvampor.dll", u"cvamjpn.dll", u"cvameng.dll", u"cvamfra.dll",
};

// The templates every language module holds.
const WORD kTemplateIds[] = {
    11954, 21010, 21012, 21013, 21014, 21040, 21041, 21042, 21043, 21044, 21045, 21046,
    21060, 21070, 21071, 21072, 21073, 21080, 21081, 21090, 21091, 21092, 21100, 21110,
    21120, 21125, 21130, 21140, 21160, 21170, 21180, 21185, 21186, 21190, 21200, 21201,
    21202, 21210, 21211, 21220, 21230, 21240, 21241, 21242, 21243, 21250, 21260, 21500,
    21501, 21502, 21530, 21531, 21532, 21533, 21534, 21535, 21536, 21537, 21540, 21541,
    21542, 21543, 21544, 21550, 21551, 21552, 21553, 21555, 21556, 21557, 21558, 21560,
    21561, 21562, 21570, 21571, 21572, 21573, 21574, 21575, 21580, 21581, 21582, 21583,
    21584, 21590, 21600, 21610, 21630, 21640, 21650, 21660, 21661, 21670, 21680, 21690,
    21691, 21692, 21693, 21700, 21710, 21720, 21725, 21726, 21730, 21740, 21750,
};

std::u16string ModulePath(const char16_t* file) {
    return std::u16string(u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\") + file;
}

std::vector<DWORD> ControlIds(const DialogTemplateProbe& dialog) {
    std::vector<DWORD> ids;
    for (const auto& control : dialog.controls)
        ids.push_back(control.id);
    return ids;
}

bool Holds(const DialogTemplateProbe& dialog, DWORD id) {
    const std::vector<DWORD> ids = ControlIds(dialog);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class DialogTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::u16string> files(std::begin(kModules), std::end(kModules));
        ASSERT_TRUE(tools::InstallDriverFiles(files));
    }

    static HMODULE Load(const char16_t* file) { return LoadLibraryW(ModulePath(file).c_str()); }
};

TEST_F(DialogTemplates, EveryModuleHoldsTheSameTemplatesWithTheSameControls) {
    const HMODULE english = Load(u"cvameng.dll");
    ASSERT_NE(english, nullptr);
    for (const char16_t* file : kModules) {
        const HMODULE module = Load(file);
        ASSERT_NE(module, nullptr);
        for (const WORD id : kTemplateIds) {
            const auto reference = ProbeDialogTemplate(english, id);
            const auto dialog = ProbeDialogTemplate(module, id);
            ASSERT_TRUE(reference && dialog) << platform::Utf16ToUtf8(file) << " " << id;
            std::vector<DWORD> expected = ControlIds(*reference);
            if (id == 21572 && std::u16string_view(file) == u"cvamfra.dll")
                expected.push_back(11209);  // the French page's extra label
            std::vector<DWORD> ids = ControlIds(*dialog);
            std::sort(expected.begin(), expected.end());
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids, expected) << platform::Utf16ToUtf8(file) << " " << id;
        }
    }
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// The keyboard reaches a run of radio buttons as one group: Tab enters it at the checked
// button, the arrow keys move and check within it, Tab leaves it for the next tab stop.
TEST_F(DialogTemplates, RadioButtonsFormOneGroupForTheKeyboard) {
    using testing_support::PressKey;
    constexpr WORD kBlackOptions = 21160;
    const HWND dialog = CreateDialogParamW(Load(u"cvameng.dll"), MAKEINTRESOURCEW(kBlackOptions),
                                           nullptr, QuietDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    testing_support::DispatchPending();
    CheckRadioButton(dialog, 11320, 11330, 11320);
    SetFocus(GetDlgItem(dialog, 3));  // Help, the last tab stop
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11320));
    PressKey(VK_DOWN);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11330));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11330), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11320), BST_UNCHECKED);
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 22017)) << "the list after the group";
    PressKey(VK_TAB, true);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11330)) << "back at the checked button";
    DestroyWindow(dialog);
}

// A control's rectangle in its dialog's client coordinates.
RECT PlaceOf(HWND dialog, int id) {
    RECT place{};
    GetWindowRect(GetDlgItem(dialog, id), &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The controls of the dialog, other than `anchor`, that a picture at `picture` would cover.
std::vector<int> ControlsUnder(HWND dialog, const RECT& picture, int anchor) {
    std::vector<int> covered;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        RECT common{};
        const RECT place = PlaceOf(dialog, id);
        if (id != anchor && IntersectRect(&common, &place, &picture))
            covered.push_back(id);
    }
    return covered;
}

// The card pages' pictures, placed beside their anchors as the pages place them at 96 dpi,
// lie inside the page and cover no control: classic pictures inside their groups, tabbed ones
// below their headings.
TEST_F(DialogTemplates, CardPagesLeaveRoomForTheirPictures) {
    struct Picture {
        int anchor;
        bool fromRight;  // placed from the anchor's right edge, else from its left
        int x, y, width, height;
    };
    const Picture classic[] = {
        {10580, false, 15, 16, 84, 94},  // colour format
        {10020, true, -56, 36, 40, 40},  // rotation
    };
    const Picture tabbed[] = {
        {10580, false, -8, 16, 141, 95},  // colour format
        {11080, false, -8, 16, 142, 95},  // overcoat
        {10020, false, -8, 16, 142, 95},  // rotation
    };
    const HMODULE english = Load(u"cvameng.dll");
    const HWND host = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 800, 800, nullptr, nullptr,
                                      nullptr, nullptr);
    for (const WORD id : {21060, 21070, 21071, 21072, 21073, 21544, 21550, 21551, 21552, 21553,
                          21555, 21556, 21557}) {
        SCOPED_TRACE(id);
        const HWND page =
            CreateDialogParamW(english, MAKEINTRESOURCEW(id), host, QuietDialogProc, 0);
        ASSERT_NE(page, nullptr);
        const bool isClassic = id < 21500;
        const bool family4 = GetDlgItem(page, 11081) != nullptr;
        RECT client{};
        GetClientRect(page, &client);
        for (Picture picture : isClassic
                                   ? std::vector<Picture>(std::begin(classic), std::end(classic))
                                   : std::vector<Picture>(std::begin(tabbed), std::end(tabbed))) {
            if (family4 && picture.anchor == 11080)
                picture.anchor = 11081;
            if (GetDlgItem(page, picture.anchor) == nullptr)
                continue;  // the Print Setup pages have only the overcoat picture
            SCOPED_TRACE(picture.anchor);
            const RECT anchor = PlaceOf(page, picture.anchor);
            const int left = (picture.fromRight ? anchor.right : anchor.left) + picture.x;
            const RECT place{left, anchor.top + picture.y, left + picture.width,
                             anchor.top + picture.y + picture.height};
            RECT inside{};
            IntersectRect(&inside, &place, isClassic ? &anchor : &client);
            EXPECT_TRUE(EqualRect(&inside, &place)) << "the picture reaches out";
            EXPECT_EQ(ControlsUnder(page, place, picture.anchor), std::vector<int>{});
        }
        DestroyWindow(page);
    }
    DestroyWindow(host);
}

// The Tools page's file edit is disabled and its report edit holds lines; the Printer page
// shows the model name in a read-only edit.
TEST_F(DialogTemplates, EditsAreDisabledMultiLineOrReadOnlyAsTheirPagesUseThem) {
    const HMODULE english = Load(u"cvameng.dll");
    for (const WORD tools : {21013, 21014}) {
        SCOPED_TRACE(tools);
        const HWND host = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 600, 600, nullptr,
                                          nullptr, nullptr, nullptr);
        const HWND page =
            CreateDialogParamW(english, MAKEINTRESOURCEW(tools), host, QuietDialogProc, 0);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 22031)));
        const HWND report = GetDlgItem(page, 22032);
        SetWindowTextW(report, u"Model: C90\r\nSerial: 123\r\nHead: OK");
        EXPECT_EQ(SendMessageW(report, EM_GETLINECOUNT, 0, 0), 3);
        EXPECT_TRUE(GetWindowLongPtrW(report, GWL_STYLE) & WS_VSCROLL);
        DestroyWindow(host);
    }
    for (const WORD printer : {21040, 21046}) {
        const auto dialog = ProbeDialogTemplate(english, printer);
        ASSERT_TRUE(dialog) << printer;
        const auto model = std::find_if(dialog->controls.begin(), dialog->controls.end(),
                                        [](const auto& control) { return control.id == 22030; });
        ASSERT_NE(model, dialog->controls.end()) << printer;
        EXPECT_TRUE(model->style & ES_READONLY) << printer;
    }
}

TEST_F(DialogTemplates, CaptionsSizesAndFontsFollowTheLook) {
    const HMODULE english = Load(u"cvameng.dll");
    const struct {
        WORD id;
        std::u16string_view caption;
        SHORT width, height;
        std::u16string_view typeface;
        WORD pointSize;
    } cases[] = {
        {11954, u"Lumivane\u00AE Management", 250, 233, u"MS Shell Dlg", 8},
        {21090, u"Magnetic Encoding", 250, 250, u"MS Shell Dlg", 8},
        {21140, u"Rewritable Cards - Define Erase Area", 310, 180, u"MS Shell Dlg", 8},
        {21574, u"", 316, 246, u"Verdana", 10},
        {21630, u"Security Options", 250, 276, u"Verdana", 10},
        {21693, u"", 246, 169, u"Verdana", 10},
        {21201, u"", 154, 72, u"MS Shell Dlg", 8},
    };
    for (const auto& c : cases) {
        const auto dialog = ProbeDialogTemplate(english, c.id);
        ASSERT_TRUE(dialog) << c.id;
        EXPECT_EQ(dialog->caption, c.caption) << c.id;
        EXPECT_EQ(dialog->width, c.width) << c.id;
        EXPECT_EQ(dialog->height, c.height) << c.id;
        EXPECT_EQ(dialog->typeface, c.typeface) << c.id;
        EXPECT_EQ(dialog->pointSize, c.pointSize) << c.id;
    }
}

TEST_F(DialogTemplates, PagesCarryTheirFrameAndControls) {
    const HMODULE english = Load(u"cvameng.dll");
    const auto classic = ProbeDialogTemplate(english, 21090);
    const auto tabbed = ProbeDialogTemplate(english, 21574);
    ASSERT_TRUE(classic && tabbed);
    for (const DWORD id : {10837u, 10840u, 10842u, 10850u, 10860u, 10870u, 10880u, 10882u, 10890u,
                           10900u, 10911u, 10912u, 10920u, 22017u, 22023u, 22050u, 3u}) {
        EXPECT_TRUE(Holds(*classic, id)) << id;
        EXPECT_TRUE(Holds(*tabbed, id)) << id;
    }
    EXPECT_TRUE(Holds(*classic, 20015)) << "the classic hint line";
    EXPECT_FALSE(Holds(*tabbed, 20015));
    for (DWORD id = 22001; id <= 22007; ++id)
        EXPECT_TRUE(Holds(*tabbed, id)) << "navigation button " << id;
    EXPECT_FALSE(Holds(*tabbed, 22008)) << "the general set has seven pages";
}

TEST_F(DialogTemplates, PrinterStatusTabsCarryPlaceholdersTheTextsReplace) {
    const HMODULE german = Load(u"cvamdeu.dll");
    for (const WORD id : {21220, 21230, 21241, 21242, 21680, 21690, 21692, 21693}) {
        const auto dialog = ProbeDialogTemplate(german, id);
        ASSERT_TRUE(dialog) << id;
        int placeholders = 0;
        for (const auto& control : dialog->controls) {
            if (control.text.starts_with(u"#")) {
                ++placeholders;
                EXPECT_EQ(control.text, u'#' + platform::Utf8ToUtf16(std::to_string(control.id)));
            }
        }
        EXPECT_GT(placeholders, 0) << id;
    }
}

TEST_F(DialogTemplates, ControlsShowTheModulesTextsAndArabicIsMirrored) {
    const auto german = ProbeDialogTemplate(Load(u"cvamdeu.dll"), 21090);
    const auto arabic = ProbeDialogTemplate(Load(u"cvamara.dll"), 21090);
    ASSERT_TRUE(german && arabic);
    EXPECT_EQ(german->caption, u"Magnetcodierung");
    for (const auto& control : german->controls) {
        if (control.id == 10840) {
            EXPECT_EQ(control.text, u"Nur codieren");
        }
    }
    constexpr DWORD kLayoutRightToLeft = 0x00400000;
    EXPECT_EQ(german->exStyle & kLayoutRightToLeft, 0u);
    EXPECT_EQ(arabic->exStyle & kLayoutRightToLeft, kLayoutRightToLeft);
    constexpr DWORD kStaticRight = 0x2;
    for (const auto& control : arabic->controls) {
        if (control.id == 10890) {
            EXPECT_EQ(control.style & kStaticRight, kStaticRight) << "right-aligned";
        }
    }
}

}  // namespace
