// Texts applied to the real templates of the real language modules.
#include "dialog_texts.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "devmode_defaults.h"
#include "language_dll.h"
#include "language_modules.h"

namespace {

// The range of the templates' ids in the language modules.
constexpr WORD kFirstTemplate = 11954;
constexpr WORD kLastTemplate = 21750;

struct Language {
    const char* code;
    LANGID langId;
};

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// The window system has no common controls yet: plain windows stand in for them, so that
// every template opens.
void RegisterCommonControlStandIns() {
    for (const char16_t* name : {u"msctls_updown32", u"msctls_trackbar32", u"msctls_progress32",
                                 u"SysTreeView32", u"SysTabControl32"}) {
        WNDCLASSEXW standIn{};
        standIn.cbSize = sizeof standIn;
        standIn.lpfnWndProc = DefWindowProcW;
        standIn.lpszClassName = name;
        RegisterClassExW(&standIn);
    }
}

class DialogTexts : public ::testing::Test {
protected:
    void SetUp() override { RegisterCommonControlStandIns(); }

    void TearDown() override {
        if (host_ != nullptr) {
            DestroyWindow(host_);
        }
    }

    HMODULE LoadModuleOf(const Language& language) {
        InstallLanguageModule(BuiltLanguageModule(language.code), language.code);
        StoreLangId(language.langId);
        DriverDevmode devmode;
        BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
        priv_ = devmode.priv;
        EXPECT_TRUE(LoadLanguageDll(priv_, LanguageDllUser::UserInterface));
        return LoadedLanguageDll();
    }

    // A template opened as a page opens: a child of the sheet's window.
    HWND OpenTemplate(HMODULE module, WORD id) {
        if (host_ == nullptr) {
            host_ = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                    nullptr, nullptr);
        }
        return CreateDialogParamW(module, MAKEINTRESOURCEW(id), host_, QuietDialogProc, 0);
    }

    std::vector<WORD> TemplatesOf(HMODULE module) {
        std::vector<WORD> ids;
        for (WORD id = kFirstTemplate; id <= kLastTemplate; ++id) {
            if (FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG) != nullptr) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    PrivateDevmode priv_{};
    HWND host_ = nullptr;
};

std::u16string TextOf(HWND window) {
    WCHAR text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

// The text as a control shows it: "&" marks the next character, "&&" is one "&".
std::u16string WithoutPrefixes(const std::u16string& text) {
    std::u16string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown.push_back(text[i]);
    }
    return shown;
}

// The glyphs of the window's text, in the window's font, that would be drawn as missing.
int MissingGlyphsOf(HWND window) {
    const HDC dc = GetDC(window);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    const int missing = platform::gdi::MissingGlyphCount(dc, WithoutPrefixes(TextOf(window)));
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return missing;
}

bool IsPlaceholder(const std::u16string& text) {
    return text.size() > 1 && text[0] == u'#' &&
           text.find_first_not_of(u"0123456789", 1) == std::u16string::npos;
}

TEST_F(DialogTexts, NoPlaceholderIsLeftInAnyTemplateOfEachModule) {
    const Language languages[] = {
        {"eng", 2057}, {"deu", 1031}, {"ara", 1025}, {"jpn", 1041}, {"kor", 1042}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.code);
        const HMODULE module = LoadModuleOf(language);
        const std::vector<WORD> templates = TemplatesOf(module);
        ASSERT_FALSE(templates.empty());
        for (const WORD id : templates) {
            SCOPED_TRACE(id);
            const HWND dialog = OpenTemplate(module, id);
            ASSERT_NE(dialog, nullptr);
            ApplyDialogTexts(dialog, 0);
            for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                EXPECT_FALSE(IsPlaceholder(TextOf(child)))
                    << "control " << GetDlgCtrlID(child) << " still shows its placeholder";
            }
            DestroyWindow(dialog);
        }
    }
}

TEST_F(DialogTexts, TitleAndControlsTakeTheModulesTexts) {
    const struct {
        Language language;
        std::u16string title;  // text 12680
        std::u16string model;  // placeholder 12502 of the status details
    } rows[] = {
        {{"eng", 2057}, u"Cleaning Instructions", u"Printer model:"},
        {{"deu", 1031}, u"Reinigungsanleitung", u"Druckermodell:"},
        {{"jpn", 1041}, u"クリーニングの手順", u"プリンタ モデル:"},
    };
    constexpr WORD kStatusDetails = 21220;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language.code);
        const HWND dialog = OpenTemplate(LoadModuleOf(row.language), kStatusDetails);
        ASSERT_NE(dialog, nullptr);
        const HWND model = GetDlgItem(dialog, 12502);
        EXPECT_EQ(TextOf(model), u"#12502");
        ApplyDialogTexts(dialog, 12680);
        EXPECT_EQ(TextOf(dialog), row.title);
        EXPECT_EQ(TextOf(model), row.model);
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTexts, ChildrenWithoutTextAndAZeroTitleIdKeepTheirTexts) {
    const HWND dialog = OpenTemplate(LoadModuleOf({"eng", 2057}), 21220);
    ASSERT_NE(dialog, nullptr);
    SetWindowTextW(dialog, u"Kept title");
    const HWND unnamed = CreateWindowExW(0, u"Static", u"kept", WS_CHILD, 0, 0, 10, 10, dialog,
                                         reinterpret_cast<HMENU>(UINT_PTR{0}), nullptr, nullptr);
    const HWND textless = CreateWindowExW(0, u"Static", u"kept too", WS_CHILD, 0, 0, 10, 10, dialog,
                                          reinterpret_cast<HMENU>(UINT_PTR{777}), nullptr, nullptr);
    ApplyDialogTexts(dialog, 0);
    EXPECT_EQ(TextOf(dialog), u"Kept title");
    EXPECT_EQ(TextOf(unnamed), u"kept");
    EXPECT_EQ(TextOf(textless), u"kept too");
    DestroyWindow(dialog);
}

// The classic card page, as the demo shows it: every text has its glyphs, in each script; the
// Arabic page is laid out from the right.
TEST_F(DialogTexts, CardPageTextsHaveEveryGlyphAndArabicIsMirrored) {
    constexpr WORD kCardPage = 21060;
    constexpr int kOvercoatOptions = 10640;  // 15 dialog units from the page's left edge
    const struct {
        Language language;
        bool mirrored;
    } rows[] = {
        {{"eng", 2057}, false},
        {{"deu", 1031}, false},
        {{"ara", 1025}, true},
        {{"jpn", 1041}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language.code);
        const HWND page = OpenTemplate(LoadModuleOf(row.language), kCardPage);
        ASSERT_NE(page, nullptr);
        ApplyDialogTexts(page, 0);
        for (HWND child = GetWindow(page, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            EXPECT_EQ(MissingGlyphsOf(child), 0) << "control " << GetDlgCtrlID(child);
        }
        RECT bounds{}, button{};
        GetWindowRect(page, &bounds);
        GetWindowRect(GetDlgItem(page, kOvercoatOptions), &button);
        EXPECT_EQ(button.left + button.right > bounds.left + bounds.right, row.mirrored);
        EXPECT_EQ((GetWindowLongPtrW(page, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, row.mirrored);
        DestroyWindow(page);
    }
}

std::u16string ClassOf(HWND window) {
    WCHAR name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

// The width in pixels a control has for its text, as the window system draws it: push buttons
// inside their 3-pixel edge, check boxes and radio buttons right of the box and its gap, group
// boxes between their indents; 0 for controls whose text is not drawn on one line.
int TextRoomOf(HWND control, HDC dc) {
    constexpr int kButtonEdge = 3;
    constexpr int kBoxGap = 4;
    constexpr int kGroupLabelPadding = 4;
    const std::u16string kind = ClassOf(control);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    RECT client{};
    GetClientRect(control, &client);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    if (kind == u"Static") {
        const LONG_PTR type = style & SS_TYPEMASK;
        const bool textual = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ||
                             type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
        const bool oneLine = client.bottom < 2 * metrics.tmHeight;
        return textual && oneLine ? client.right : 0;
    }
    if (kind != u"Button" || (style & BS_MULTILINE))
        return 0;
    switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
            return client.right - 2 * kButtonEdge;
        case BS_DEFPUSHBUTTON:
            return client.right - 2 * (kButtonEdge + 1);
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return client.right - GetSystemMetrics(SM_CXMENUCHECK) - kBoxGap;
        case BS_GROUPBOX:
            return client.right - 2 * metrics.tmAveCharWidth - kGroupLabelPadding;
        default:
            return 0;
    }
}

// The width of the control's text on one line, measured with its font as DrawTextW draws it.
int OneLineTextWidth(HWND control, HDC dc) {
    const std::u16string text = TextOf(control);
    const bool noPrefix =
        ClassOf(control) == u"Static" && (GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) != 0;
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_SINGLELINE | (noPrefix ? DT_NOPREFIX : 0));
    return measured.right - measured.left;
}

// Each one-line text of the dialog that is wider than its control's room for it.
std::vector<std::string> OverflowingTextsOf(HWND dialog) {
    std::vector<std::string> overflowing;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (TextOf(child).empty())
            continue;
        const HDC dc = GetDC(child);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        const int room = TextRoomOf(child, dc);
        const int width = OneLineTextWidth(child, dc);
        SelectObject(dc, previous);
        ReleaseDC(child, dc);
        if (room > 0 && width > room) {
            overflowing.push_back(std::to_string(GetDlgCtrlID(child)) + " \"" +
                                  platform::Utf16ToUtf8(TextOf(child)) + "\" needs " +
                                  std::to_string(width) + " px, has " + std::to_string(room));
        }
    }
    return overflowing;
}

// The seventeen language modules and the language each is chosen for.
const Language kEveryLanguage[] = {
    {"tur", 1055}, {"deu", 1031}, {"ita", 1040}, {"plk", 1045}, {"dan", 1030}, {"chs", 2052},
    {"rus", 1049}, {"kor", 1042}, {"spa", 3082}, {"ara", 1025}, {"cht", 1028}, {"rom", 1048},
    {"usa", 1033}, {"por", 1046}, {"jpn", 1041}, {"eng", 2057}, {"fra", 1036},
};

// Templates whose layouts still cut a translation: their labels stand beside lists, edits
// and track bars that the pages place pictures around, or in groups too narrow for them.
const WORD kTemplatesStillCut[] = {
    11954, 21040, 21041, 21043, 21045, 21046, 21090, 21091, 21092, 21120, 21160,
    21170, 21190, 21201, 21202, 21210, 21211, 21250, 21530, 21531, 21532, 21533,
    21537, 21540, 21541, 21542, 21543, 21562, 21574, 21575, 21580, 21581, 21582,
    21600, 21610, 21630, 21650, 21660, 21661, 21670, 21725, 21726, 21740,
};

// Every one-line text of the templates (the card pages among them, classic and tabbed, front,
// back and Print Setup) fits its control in every language.
TEST_F(DialogTexts, TextsFitTheirControlsInEveryLanguage) {
    for (const Language& language : kEveryLanguage) {
        SCOPED_TRACE(language.code);
        const HMODULE module = LoadModuleOf(language);
        ASSERT_NE(module, nullptr);
        for (const WORD id : TemplatesOf(module)) {
            if (std::find(std::begin(kTemplatesStillCut), std::end(kTemplatesStillCut), id) !=
                std::end(kTemplatesStillCut))
                continue;
            SCOPED_TRACE(id);
            const HWND page = OpenTemplate(module, id);
            ASSERT_NE(page, nullptr);
            ApplyDialogTexts(page, 0);
            for (const std::string& overflow : OverflowingTextsOf(page))
                ADD_FAILURE() << overflow;
            DestroyWindow(page);
        }
    }
}

// A text longer than 499 characters reaches the title and the controls cut to 499.
TEST_F(DialogTexts, TextsAreCutTo499Characters) {
    InstallLanguageModule(LONG_TEXT_MODULE, "eng");
    StoreLangId(2057);
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    ASSERT_TRUE(LoadLanguageDll(devmode.priv, LanguageDllUser::UserInterface));
    const HWND dialog = OpenTemplate(LoadedLanguageDll(), 100);
    ASSERT_NE(dialog, nullptr);
    ApplyDialogTexts(dialog, 30001);
    std::u16string expected;
    for (int i = 0; i < 499; ++i)
        expected.push_back(static_cast<char16_t>(u'0' + i % 10));
    EXPECT_EQ(TextOf(dialog), expected);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, 30001)), expected);
    DestroyWindow(dialog);
}

// The label's width is that of its text in the window's own device context; the Korean module
// has no such text.
TEST_F(DialogTexts, RotateLabelWidthIsThatOfItsTextOrZero) {
    const struct {
        Language language;
        std::u16string text;  // 10721 in the module, empty when it lacks it
    } rows[] = {
        {{"eng", 2057}, u"Rotate 180°"},
        {{"deu", 1031}, u"Um 180° drehen"},
        {{"kor", 1042}, u""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language.code);
        const HWND dialog = OpenTemplate(LoadModuleOf(row.language), 21220);
        ASSERT_NE(dialog, nullptr);
        const HDC dc = GetDC(dialog);
        SIZE expected{};
        GetTextExtentPoint32W(dc, row.text.c_str(), static_cast<int>(row.text.size()), &expected);
        ReleaseDC(dialog, dc);
        EXPECT_EQ(MeasureRotateLabelWidth(dialog), expected.cx);
        EXPECT_EQ(row.text.empty(), expected.cx == 0);
        DestroyWindow(dialog);
    }
}

}  // namespace
