#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "driver_files.h"
#include "language_text_ids.h"
#include "layer_probes.h"

namespace {

constexpr char16_t kEnglishModule[] = u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvameng.dll";
constexpr char16_t kUsEnglishModule[] =
    u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvamusa.dll";

std::u16string Text(HMODULE module, UINT id) {
    WCHAR text[512];
    const int length = LoadStringW(module, id, text, 512);
    return std::u16string(text, length);
}

class LanguageModules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tools::InstallDriverFiles({u"cvameng.dll", u"cvamusa.dll"}));
    }
};

TEST_F(LanguageModules, LoadFromTheDriverDirectoryWithTheirLanguageCode) {
    for (const char16_t* path : {kEnglishModule, kUsEnglishModule}) {
        const HMODULE module = LoadLibraryW(path);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(Text(module, IDS_PRINTER_LANGUAGE_CODE), u"ENG");
        const auto initialize =
            reinterpret_cast<BOOL (*)()>(GetProcAddress(module, "DllInitialize"));
        ASSERT_NE(initialize, nullptr);
        EXPECT_TRUE(initialize());
    }
}

TEST_F(LanguageModules, EveryResourceIsTaggedUsEnglishAndTheVersionIs2_0_25_0) {
    const HMODULE module = LoadLibraryW(kEnglishModule);
    const std::vector<WORD> languages = testing_support::ResourceLanguages(module);
    ASSERT_FALSE(languages.empty());
    for (const WORD language : languages)
        EXPECT_EQ(language, 1033);

    const HRSRC version = FindResourceW(module, MAKEINTRESOURCEW(1), RT_VERSION);
    ASSERT_NE(version, nullptr);
    // VS_VERSIONINFO: three WORDs, "VS_VERSION_INFO" with its terminator, padding, then
    // VS_FIXEDFILEINFO with the signature and the file version's high and low DWORDs.
    const auto* data = static_cast<const BYTE*>(LoadResource(module, version));
    DWORD fixed[4];
    ASSERT_GE(SizeofResource(module, version), 40u + sizeof(fixed));
    std::memcpy(fixed, data + 40, sizeof(fixed));
    EXPECT_EQ(fixed[0], 0xFEEF04BDu);
    EXPECT_EQ(fixed[2], 0x00020000u);
    EXPECT_EQ(fixed[3], 0x00190000u);
}

TEST_F(LanguageModules, EnglishTextsAsQuoted) {
    const HMODULE module = LoadLibraryW(kEnglishModule);
    const struct {
        UINT id;
        std::u16string_view text;
    } cases[] = {
        {IDS_BUTTON_OK, u"&OK"},
        {IDS_BIN_HAND_FEED, u"Hand Feed"},
        {IDS_PAPER_TAPE_12_INCH, u"Tape (12 inch)"},
        {IDS_PAPER_EXTENDED_MONO_140MM, u"Extended Mono 140mm"},
        {IDS_CARD_PRINTER_READY, u"Printer is ready."},
        {IDS_CARD_PRINTER_ERROR_BASE + 1, u"LID OPEN\nPlease close to continue.\nCode - "},
        {IDS_CARD_PRINTER_ERROR_BASE + 24,
         u"GENERAL ERROR\nPlease contact Corvanta Technical Support, quoting code "},
        {IDS_TARVO_READY, u"Printer is ready."},
        {64002, u"Out of cards\nCode - "},
        {64031, u"NOT USED.\nCode - "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(module, c.id), c.text) << c.id;
}

TEST_F(LanguageModules, StatusTextsEndWhereTheErrorCodeIsAppended) {
    const HMODULE module = LoadLibraryW(kEnglishModule);
    const std::pair<UINT, UINT> errorTexts[] = {{IDS_CARD_PRINTER_ERROR_BASE + 1, 62088},
                                                {IDS_TARVO_READY + 1, 64413}};
    int found = 0;
    for (const auto& [first, last] : errorTexts) {
        for (UINT id = first; id <= last; ++id) {
            const std::u16string text = Text(module, id);
            if (text.empty())
                continue;
            ++found;
            EXPECT_TRUE(text.ends_with(u"\nCode - ") || text.ends_with(u", quoting code ")) << id;
        }
    }
    EXPECT_EQ(found, 34 + 49) << "card-printer and reverse-transfer error texts";
}

TEST_F(LanguageModules, TextsNoLanguageHoldAreMissing) {
    const HMODULE module = LoadLibraryW(kEnglishModule);
    for (const UINT id : {64016, 64017, 64316, 62077, 5000, 207}) {
        WCHAR text[8] = u"stale";
        EXPECT_EQ(LoadStringW(module, id, text, 8), 0) << id;
        EXPECT_EQ(text[0], 0) << id;
    }
}

}  // namespace
