#include "sample_page.h"

#include <platform_extensions.h>
#include <platform_test_controls.h>

#include "dialog_texts.h"
#include "language_codes.h"
#include "language_dll.h"

namespace demo {
namespace {

// The classic look's card page: option groups, radio buttons, check boxes and buttons.
constexpr WORD kCardPageTemplate = 21060;

struct LanguageLocale {
    std::string_view code;
    LCID locale;
};

constexpr LanguageLocale kLanguageLocales[] = {
    {"ara", 1025}, {"cht", 1028}, {"dan", 1030}, {"deu", 1031}, {"usa", 1033}, {"fra", 1036},
    {"ita", 1040}, {"jpn", 1041}, {"kor", 1042}, {"plk", 1045}, {"por", 1046}, {"rom", 1048},
    {"rus", 1049}, {"tur", 1055}, {"chs", 2052}, {"eng", 2057}, {"spa", 3082},
};

INT_PTR CALLBACK SamplePageProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

void DispatchPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

}  // namespace

LCID LocaleOfLanguageCode(std::string_view code) {
    for (const LanguageLocale& language : kLanguageLocales) {
        if (language.code == code)
            return language.locale;
    }
    return 0;
}

std::string UserLanguageCode() {
    return platform::Utf16ToUtf8(std::u16string(LanguageCodeOf(ReadLangId())));
}

bool SaveSamplePage(PrivateDevmode& priv, const std::filesystem::path& file, std::string& error) {
    if (!LoadLanguageDll(priv, LanguageDllUser::UserInterface)) {
        error = "no language module loads";
        return false;
    }
    const HWND host = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 1200,
                                      nullptr, nullptr, nullptr, nullptr);
    const HWND page = CreateDialogParamW(LoadedLanguageDll(), MAKEINTRESOURCEW(kCardPageTemplate),
                                         host, SamplePageProc, 0);
    bool saved = false;
    if (page == nullptr) {
        error = "the card page does not open (error " + std::to_string(GetLastError()) + ")";
    } else {
        ApplyDialogTexts(page, 0);
        ShowWindow(page, SW_SHOW);
        DispatchPending();
        saved = platform::user::SaveWindowAsPng(page, file);
        if (!saved)
            error = "cannot save " + file.string();
    }
    DestroyWindow(host);
    return saved;
}

}  // namespace demo
