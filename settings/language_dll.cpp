#include "language_dll.h"

#include <string>
#include <string_view>

#include <strsafe.h>
#include <windows.h>

#include "language_codes.h"
#include "model_table.h"

namespace {

constexpr SHORT kDefaultNavCaptionOffset = 100;
constexpr std::u16string_view kFallbackCode = u"eng";

HMODULE languageModule = nullptr;
SHORT navCaptionOffset = kDefaultNavCaptionOffset;

struct CaptionOffsetRow {
    std::u16string_view code;
    SHORT offset;
};

constexpr CaptionOffsetRow kCaptionOffsets[] = {
    {u"fra", 88}, {u"spa", 74}, {u"por", 74}, {u"plk", 78}, {u"rom", 72},
};

SHORT CaptionOffsetFor(std::u16string_view code, const PrivateDevmode& priv) {
    if (code == u"deu") {
        return priv.familyCode == kFamily1 ? 68 : 72;
    }
    if (code == u"kor") {
        return priv.familyCode == kFamily3 && IsExtendedSizeModel(priv.modelCode) ? 74 : 88;
    }
    for (const CaptionOffsetRow& row : kCaptionOffsets) {
        if (row.code == code) {
            return row.offset;
        }
    }
    return kDefaultNavCaptionOffset;
}

DWORD ReadStoredLangId() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Corvanta Ltd.\\Lang", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS) {
        return 0;
    }
    DWORD langId = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof(langId);
    const LSTATUS status =
        RegQueryValueExW(key, u"LANGID", nullptr, &type, reinterpret_cast<LPBYTE>(&langId), &size);
    RegCloseKey(key);
    const bool isDword = status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(langId);
    return isDword ? langId : 0;
}

// "<system directory>\spool\drivers\x64\3\cvam<code>.dll"
HMODULE LoadModuleOfCode(std::u16string_view code) {
    WCHAR systemDirectory[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(systemDirectory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    const std::u16string codeText(code);
    WCHAR path[MAX_PATH] = {};
    if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%ws\\spool\\drivers\\x64\\3\\%ws%ws.dll",
                                systemDirectory, u"cvam", codeText.c_str()))) {
        return nullptr;
    }
    return LoadLibraryW(path);
}

void KeepModule(PrivateDevmode& priv, HMODULE module) {
    languageModule = module;
    priv.languageDll = module;
}

}  // namespace

LANGID ReadLangId() {
    DWORD langId = ReadStoredLangId();
    if (langId == 0) {
        langId = GetThreadLocale();
    }
    return LOWORD(langId);
}

HMODULE OpenLanguageModule() {
    const HMODULE module = LoadModuleOfCode(LanguageCodeOf(ReadLangId()));
    return module != nullptr ? module : LoadModuleOfCode(kFallbackCode);
}

BOOL LoadLanguageDll(PrivateDevmode& priv, LanguageDllUser user) {
    FreeLanguageDll(priv);
    if (user == LanguageDllUser::UserInterface) {
        const std::u16string_view code = LanguageCodeOf(ReadLangId());
        priv.usUnits = code == u"usa" ? 1 : 0;
        navCaptionOffset = CaptionOffsetFor(code, priv);
    }
    KeepModule(priv, OpenLanguageModule());
    return languageModule != nullptr;
}

BOOL FreeLanguageDll(PrivateDevmode& priv) {
    if (languageModule != nullptr) {
        FreeLibrary(languageModule);
    }
    KeepModule(priv, nullptr);
    return TRUE;
}

HMODULE LoadedLanguageDll() {
    return languageModule;
}

SHORT NavCaptionOffset() {
    return navCaptionOffset;
}
