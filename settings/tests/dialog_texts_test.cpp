// Texts applied to the real templates of the real language modules.
#include "dialog_texts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    constexpr int kFirstColourRadio = 10581;  // 15 dialog units from the page's left edge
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
        RECT bounds{}, radio{};
        GetWindowRect(page, &bounds);
        GetWindowRect(GetDlgItem(page, kFirstColourRadio), &radio);
        EXPECT_EQ(radio.left + radio.right > bounds.left + bounds.right, row.mirrored);
        EXPECT_EQ((GetWindowLongPtrW(page, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, row.mirrored);
        DestroyWindow(page);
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
