// The language module loader, with real modules loaded from the test root's driver directory.
#include "language_dll.h"

#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "devmode_defaults.h"
#include "language_modules.h"
#include "language_strings.h"

namespace {

const char* const kAllCodes[] = {"chs", "cht", "dan", "deu", "eng", "fra", "ita", "jpn", "kor",
                                 "plk", "por", "rom", "rus", "spa", "tur", "usa", "ara"};

std::u16string ModuleName(std::u16string_view code) {
    return u"cvam" + std::u16string(code);
}

PrivateDevmode DefaultsOf(const char16_t* driverName) {
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, driverName);
    return devmode.priv;
}

TEST(LoadLanguageDll, EveryLanguageIdLoadsTheModuleOfItsCode) {
    for (const char* code : kAllCodes) {
        InstallLanguageModule(ENGLISH_LANGUAGE_MODULE, code);
    }
    const struct {
        std::u16string code;
        std::initializer_list<DWORD> langIds;
    } rows[] = {
        {u"ara",
         {1025, 2049, 3073, 4097, 5121, 6145, 7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337,
          15361, 16385}},
        {u"cht", {1028, 3076, 5124, 31748}},
        {u"chs", {2052, 4100, 30724, 4}},
        {u"dan", {1030, 6}},
        {u"deu", {1031, 2055, 3079, 4103, 5127, 7, 0x10407}},
        {u"usa", {1033}},
        {u"spa", {1034,  2058,  3082,  4106,  5130,  6154,  7178,  8202,  9226,  10250, 11274,
                  12298, 13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490, 21514, 10}},
        {u"fra", {1036, 2060, 3084, 4108, 5132, 6156, 12}},
        {u"ita", {1040, 2064, 16}},
        {u"jpn", {1041, 17}},
        {u"kor", {1042, 18}},
        {u"plk", {1045, 21}},
        {u"por", {1046, 2070, 22}},
        {u"rom", {1048, 24}},
        {u"rus", {1049, 25}},
        {u"tur", {1055, 31}},
        {u"eng", {2057, 3081, 1032, 1043, 1, 5, 9, 30}},
    };
    PrivateDevmode priv = DefaultsOf(u"Corvanta Baltrem (V2)");
    for (const auto& row : rows) {
        for (DWORD langId : row.langIds) {
            SCOPED_TRACE(langId);
            StoreLangId(langId);
            ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::UserInterface));
            EXPECT_EQ(ModuleStem(LoadedLanguageDll()), ModuleName(row.code));
            EXPECT_EQ(priv.languageDll, LoadedLanguageDll());
        }
    }
}

TEST(LoadLanguageDll, FallsBackToEnglishAndFailsWithoutAnyModule) {
    PrivateDevmode priv = DefaultsOf(u"Corvanta Baltrem (V2)");
    StoreLangId(1031);
    EXPECT_FALSE(LoadLanguageDll(priv, LanguageDllUser::UserInterface));
    EXPECT_EQ(LoadedLanguageDll(), nullptr);
    EXPECT_EQ(priv.languageDll, nullptr);
    EXPECT_EQ(LoadLangString(4000), nullptr);

    InstallLanguageModule(ENGLISH_LANGUAGE_MODULE, "eng");
    ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::Graphics));
    EXPECT_EQ(ModuleStem(LoadedLanguageDll()), u"cvameng");
    EXPECT_EQ(priv.languageDll, LoadedLanguageDll());
}

TEST(LoadLanguageDll, UsEnglishLoadsTheUsModuleAndShowsInches) {
    InstallLanguageModule(ENGLISH_LANGUAGE_MODULE, "eng");
    InstallLanguageModule(US_LANGUAGE_MODULE, "usa");
    PrivateDevmode priv = DefaultsOf(u"Corvanta Baltrem (V2)");
    StoreLangId(1033);
    ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::UserInterface));
    EXPECT_EQ(ModuleStem(LoadedLanguageDll()), u"cvamusa");
    EXPECT_EQ(priv.usUnits, 1);
    EXPECT_EQ(std::u16string(LoadLangString(4000)), u"ENG");

    StoreLangId(2057);
    ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::UserInterface));
    EXPECT_EQ(ModuleStem(LoadedLanguageDll()), u"cvameng");
    EXPECT_EQ(priv.usUnits, 0);

    StoreLangId(1033);
    ASSERT_TRUE(ReloadLanguageDll(priv, LanguageDllUser::Graphics));
    EXPECT_EQ(ModuleStem(LoadedLanguageDll()), u"cvamusa");
    EXPECT_EQ(priv.usUnits, 0) << "the graphics library leaves the units alone";
}

TEST(LoadLanguageDll, SetsTheNavigationCaptionOffsetByLanguageAndModel) {
    for (const char* code : kAllCodes) {
        InstallLanguageModule(ENGLISH_LANGUAGE_MODULE, code);
    }
    const struct {
        DWORD langId;
        const char16_t* driverName;
        SHORT offset;
    } cases[] = {
        {1036, u"Corvanta Baltrem (V2)", 88},    {1034, u"Corvanta Baltrem (V2)", 74},
        {2070, u"Corvanta Baltrem (V2)", 74},    {1045, u"Corvanta Baltrem (V2)", 78},
        {1048, u"Corvanta Baltrem (V2)", 72},    {1031, u"Corvanta K-Range (V2)", 68},
        {1031, u"Corvanta Baltrem (V2)", 72},    {1031, u"Corvanta Tarvo (V2)", 72},
        {1042, u"Ostrivan Pro Wynmar (V2)", 74}, {1042, u"Corvanta Osprel Pro Wynmar (V2)", 74},
        {1042, u"Corvanta Baltrem (V2)", 88},    {1033, u"Corvanta Baltrem (V2)", 100},
        {1049, u"Corvanta Baltrem (V2)", 100},   {2057, u"Corvanta Baltrem (V2)", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langId);
        PrivateDevmode priv = DefaultsOf(c.driverName);
        StoreLangId(c.langId);
        ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::UserInterface));
        EXPECT_EQ(NavCaptionOffset(), c.offset);
        StoreLangId(1033);
        ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::Graphics));
        EXPECT_EQ(NavCaptionOffset(), c.offset) << "the graphics library leaves it alone";
    }
}

TEST(LoadLangString, TwoTextsShareTheOneBuffer) {
    InstallLanguageModule(ENGLISH_LANGUAGE_MODULE, "eng");
    PrivateDevmode priv = DefaultsOf(u"Corvanta Baltrem (V2)");
    StoreLangId(2057);
    ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::UserInterface));
    const WCHAR* language = LoadLangString(4000);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(std::u16string(language), u"ENG");
    const WCHAR* paperName = LoadLangString(10300);
    EXPECT_EQ(paperName, language);
    EXPECT_EQ(std::u16string(language), u"CR80 card");
    EXPECT_EQ(LoadLangString(3999), nullptr);
}

TEST(ReadLangId, AStoredZeroOrAValueOfAnotherTypeLeavesTheChoiceToTheThreadLocale) {
    ASSERT_TRUE(SetThreadLocale(1031));
    EXPECT_EQ(ReadLangId(), 1031) << "no stored value";
    StoreLangId(0);
    EXPECT_EQ(ReadLangId(), 1031);
    StoreLangId(0x10000);
    EXPECT_EQ(ReadLangId(), 0) << "a stored value counts when it is non-zero, then its low 16 bits";
    StoreLangId(1036);
    EXPECT_EQ(ReadLangId(), 1036);

    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Corvanta Ltd.\\Lang", 0, KEY_SET_VALUE, &key),
        ERROR_SUCCESS);
    const char16_t text[] = u"1036";
    RegSetValueExW(key, u"LANGID", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
    RegCloseKey(key);
    EXPECT_EQ(ReadLangId(), 1031) << "a value that is not a DWORD";

    InstallLanguageModule(ENGLISH_LANGUAGE_MODULE, "deu");
    StoreLangId(0);
    PrivateDevmode priv = DefaultsOf(u"Corvanta Baltrem (V2)");
    ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::UserInterface));
    EXPECT_EQ(ModuleStem(LoadedLanguageDll()), u"cvamdeu");
}

TEST(FreeLanguageDll, FreesOnlyTheModuleThisLibraryLoaded) {
    InstallLanguageModule(ENGLISH_LANGUAGE_MODULE, "eng");
    const std::u16string path = u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvameng.dll";
    PrivateDevmode priv = DefaultsOf(u"Corvanta Baltrem (V2)");
    const HMODULE otherReference = LoadLibraryW(path.c_str());
    ASSERT_NE(otherReference, nullptr);
    priv.languageDll = otherReference;
    EXPECT_TRUE(FreeLanguageDll(priv));
    EXPECT_EQ(priv.languageDll, nullptr);
    EXPECT_EQ(GetModuleHandleW(path.c_str()), otherReference) << "a DEVMODE's handle is not freed";

    StoreLangId(2057);
    ASSERT_TRUE(LoadLanguageDll(priv, LanguageDllUser::UserInterface));
    ASSERT_TRUE(FreeLibrary(otherReference));
    EXPECT_TRUE(FreeLanguageDll(priv));
    EXPECT_EQ(LoadedLanguageDll(), nullptr);
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr) << "the loaded module is freed";
}

}  // namespace
