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

TEST_F(LanguageModules, TarvoErrorTextsBeginWithTheirFirstWordsAndEndWhereTheCodeGoes) {
    const HMODULE module = LoadLibraryW(kEnglishModule);
    const struct {
        UINT id;
        std::u16string_view firstWords;
    } cases[] = {
        {64002, u"Out of cards"},
        {64003, u"Card jam"},
        {64004, u"Flipper card jam"},
        {64005, u"Invalid job option"},
        {64006, u"Heated roller timeout"},
        {64007, u"Heated roller cam error"},
        {64008, u"Print roller cam error"},
        {64009, u"Dye film panel timeout"},
        {64010, u"Dye film panel unavailable"},
        {64011, u"Transfer film panel timeout"},
        {64012, u"Mag head home timeout"},
        {64013, u"Mag head move timeout"},
        {64014, u"Mag verify"},
        {64015, u"Cover open"},
        {64018, u"Transfer film expired"},
        {64019, u"Dye film expired"},
        {64020, u"Both films expired"},
        {64021, u"Index LED calibration failed"},
        {64022, u"Dye LED calibration failed"},
        {64023, u"Dye film not found"},
        {64024, u"Transfer film not found"},
        {64025, u"Film is fitted. Please remove"},
        {64026, u"No film is fitted"},
        {64027, u"Printhead timeout"},
        {64028, u"Failed to read from the SD card"},
        {64029, u"Failed to write to the SD card"},
        {64030, u"Internal storage media absent"},
        {64031, u"NOT USED"},
        {64102, u"Failed to update the contents of flash memory"},
        {64103, u"Failed to read the contents of flash memory"},
        {64304, u"FPGA programming error"},
        {64311, u"Firmware update failure"},
        {64312, u"Lumivane update failure"},
        {64313, u"Capability update failure"},
        {64314, u"Lumivane verification failure"},
        {64315, u"Lumivane slot empty"},
        {64350, u"Cleaning is overdue"},
        {64351, u"The printer has not been calibrated"},
        {64352, u"The printer is too hot to clean"},
        {64353, u"The printer is too hot to soak test"},
        {64354, u"No cleaning card"},
        {64355, u"Wrong card type detected"},
        {64356, u"Cleaning card jam"},
        {64357, u"Cleaning card not ejected"},
        {64400, u"General error"},
        {64410, u"The heater is over temperature"},
        {64411, u"The printhead is over temperature"},
        {64412, u"The heater sensor is disconnected"},
        {64413, u"The printhead is disconnected"},
    };
    for (const auto& c : cases) {
        const std::u16string text = Text(module, c.id);
        EXPECT_TRUE(text.starts_with(c.firstWords)) << c.id;
        EXPECT_TRUE(text.ends_with(u"\nCode - ")) << c.id;
    }
}

TEST(TarvoStatusTextId, MapsEachCodeRangeAtItsBoundaries) {
    const std::pair<int, unsigned> cases[] = {
        {1024, 64001}, {2047, 65024}, {2048, 64350}, {2055, 64357}, {9000, 64410}, {9003, 64413},
        {111, 64311},  {116, 64316},  {14, 64102},   {15, 64103},   {104, 64304},  {1023, 64400},
        {2056, 64400}, {8999, 64400}, {9004, 64400}, {110, 64400},  {117, 64400},  {13, 64400},
        {16, 64400},   {0, 64400},    {-1, 64400},
    };
    for (const auto& [code, id] : cases)
        EXPECT_EQ(TarvoStatusTextId(code), id) << code;
}

TEST_F(LanguageModules, TextsNoLanguageHoldAreMissing) {
    const HMODULE module = LoadLibraryW(kEnglishModule);
    for (const UINT id : {64016, 64017, 64316, 62077, 62084, 62085, 62086, 207}) {
        WCHAR text[8] = u"stale";
        EXPECT_EQ(LoadStringW(module, id, text, 8), 0) << id;
        EXPECT_EQ(text[0], 0) << id;
    }
}

}  // namespace
