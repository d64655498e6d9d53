#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <windows.h>

#include "driver_files.h"
#include "text_table.h"
#include "translation_check.h"

namespace {

struct Module {
    const char16_t* file;
    std::u16string_view languageCode;
    std::set<UINT> gaps;
};

const Module kModules[] = {
    {u"cvamtur.dll", u"TUR", {64031}},
    {u"cvamdeu.dll", u"DEU", {11421, 24562, 25170, 25290, 64031, 64304}},
    {u"cvamita.dll", u"ITA", {64031}},
    {u"cvamplk.dll", u"POL", {10562, 10771, 11391, 11401, 18012, 18350, 19070, 25170, 64031}},
    {u"cvamdan.dll", u"DAN", {64031}},
    {u"cvamchs.dll", u"SCH", {10746, 12112, 25170}},
    {u"cvamrus.dll", u"RUS", {64031}},
    {u"cvamkor.dll", u"KOR", {10491, 10720, 10721, 10722, 10746, 12112, 18574, 24562, 25170}},
    {u"cvamspa.dll", u"SPA", {23329, 24562, 25170}},
    {u"cvamara.dll", u"ARA", {10768, 24562, 25170}},
    {u"cvamcht.dll",
     u"TCH",
     {10090, 10570, 10746, 13210, 23203, 23222, 23228, 23234, 25170, 64031}},
    {u"cvamrom.dll", u"RON", {11600, 12552, 18574, 24562, 25170, 64031}},
    {u"cvamusa.dll", u"ENG", {64031}},
    {u"cvampor.dll", u"POR", {10536, 10571, 11401, 24562, 25170}},
    {u"cvamjpn.dll",
     u"JPN",
     {10780, 10782, 10784, 10786, 10802, 10804, 10807, 10809, 10811, 24562, 25170}},
    {u"cvameng.dll", u"ENG", {}},
    {u"cvamfra.dll", u"FRA", {64031}},
};

std::u16string ModulePath(const char16_t* file) {
    return std::u16string(u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\") + file;
}

std::u16string Text(HMODULE module, UINT id) {
    const WCHAR* text = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::u16string(text, length) : std::u16string();
}

class EveryLanguageModule : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::u16string> files;
        for (const Module& module : kModules)
            files.push_back(module.file);
        ASSERT_TRUE(tools::InstallDriverFiles(files));
    }

    const language_rc::TextTable english_ = language_rc::ReadTextTable(ENGLISH_TEXTS, true);
};

TEST_F(EveryLanguageModule, InitialisesAndCarriesItsLanguageCode) {
    for (const Module& module : kModules) {
        const HMODULE handle = LoadLibraryW(ModulePath(module.file).c_str());
        ASSERT_NE(handle, nullptr) << platform::Utf16ToUtf8(module.file);
        const auto initialize =
            reinterpret_cast<BOOL (*)()>(GetProcAddress(handle, "DllInitialize"));
        ASSERT_NE(initialize, nullptr);
        EXPECT_TRUE(initialize());
        EXPECT_EQ(Text(handle, 4000), module.languageCode) << platform::Utf16ToUtf8(module.file);
    }
}

TEST_F(EveryLanguageModule, HoldsEveryEnglishIdButExactlyItsGaps) {
    for (const Module& module : kModules) {
        const HMODULE handle = LoadLibraryW(ModulePath(module.file).c_str());
        ASSERT_NE(handle, nullptr);
        for (const auto& [id, text] : english_.strings) {
            const bool present = !Text(handle, id).empty();
            EXPECT_EQ(present, !module.gaps.contains(id))
                << platform::Utf16ToUtf8(module.file) << " id " << id;
        }
    }
}

TEST_F(EveryLanguageModule, KeepsTheEnglishSpecifiersLineBreaksAndEndings) {
    for (const Module& module : kModules) {
        const HMODULE handle = LoadLibraryW(ModulePath(module.file).c_str());
        ASSERT_NE(handle, nullptr);
        for (const auto& [id, text] : english_.strings) {
            const std::string translated = platform::Utf16ToUtf8(Text(handle, id));
            if (translated.empty())
                continue;
            EXPECT_EQ(language_rc::CheckTranslatedText(text.value, translated),
                      std::vector<std::string>{})
                << platform::Utf16ToUtf8(module.file) << " id " << id;
        }
    }
}

TEST_F(EveryLanguageModule, TranslatesWhatTheEnglishSays) {
    const struct {
        const char16_t* file;
        UINT id;
        std::u16string_view text;
    } cases[] = {
        {u"cvamdeu.dll", 2, u"Abbrechen"},
        {u"cvamfra.dll", 62051, u"CAPOT OUVERT\nVeuillez le fermer pour continuer.\nCode - "},
        {u"cvamjpn.dll", 5060, u"プリンタ"},
        {u"cvamara.dll", 5060, u"الطابعة"},
        {u"cvamusa.dll", 62009, u"Printer is ready."},
    };
    for (const auto& c : cases) {
        const HMODULE handle = LoadLibraryW(ModulePath(c.file).c_str());
        EXPECT_EQ(Text(handle, c.id), c.text) << platform::Utf16ToUtf8(c.file);
    }
}

}  // namespace
