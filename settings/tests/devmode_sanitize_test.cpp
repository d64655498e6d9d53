// DEVMODEs from outside: every entry that takes a whole DEVMODE checks it against its buffer,
// and a merge brings every value into range.
#include <array>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include "devmode_bytes.h"
#include "devmode_convert.h"
#include "devmode_defaults.h"
#include "devmode_merge.h"

namespace {

constexpr char16_t kCardPrinter[] = u"Corvanta Fessik (V2)";  // model 9, family 3
constexpr char16_t kTarvo[] = u"Corvanta Tarvo (V2)";
constexpr char16_t kExtendedSize[] = u"Corvanta Osprel Pro Wynmar (V2)";

DriverDevmode Defaults(const char16_t* name) {
    DriverDevmode devmode;
    BuildDefaultDevmode(devmode, name);
    return devmode;
}

// A whole-DEVMODE entry, called with a caller DEVMODE and its buffer size.
struct Entry {
    const char* name;
    std::function<BOOL(DriverDevmode&, const DEVMODEW*, size_t)> call;
};

const Entry kEntries[] = {
    {"MergeDevmode", MergeDevmode},
    {"MergePublicDevmodeFields", MergePublicDevmodeFields},
    {"ConvertDevmodeVersion",
     [](DriverDevmode& devmode, const DEVMODEW* caller, size_t bytes) {
         return ConvertDevmodeVersion(caller, bytes, &devmode.dm, sizeof(devmode)) > 0;
     }},
    {"CopyDevmodeOut",
     [](DriverDevmode& devmode, const DEVMODEW* caller, size_t bytes) {
         DriverDevmode source = Defaults(kTarvo);
         return CopyDevmodeOut(source, caller, bytes, &devmode.dm, sizeof(devmode));
     }},
};

TEST(OutsideDevmode, MustFitTheBufferItCameIn) {
    const struct {
        const char* label;
        uint16_t publicSize;
        uint16_t privateSize;
        size_t bufferBytes;
    } cases[] = {
        {"buffer shorter than the header", 220, 0, 69},
        {"private part beyond the buffer", 220, 3312, 3000},
        {"public part beyond the buffer", 220, 0, 200},
        {"huge dmDriverExtra", 220, 65535, 3532},
    };
    for (const Entry& entry : kEntries) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << entry.name << ": " << c.label);
            DriverDevmode content = Defaults(kTarvo);
            content.dm.dmFields = DM_COPIES | DM_ORIENTATION;
            content.dm.dmCopies = 5;
            auto caller = CallerDevmode(content, 220, 0x401, 0);
            WriteValue(caller.data(), 70, 2, c.privateSize);
            DriverDevmode devmode = Defaults(kCardPrinter);
            const DriverDevmode before = devmode;
            SetLastError(ERROR_SUCCESS);

            EXPECT_FALSE(entry.call(devmode, reinterpret_cast<const DEVMODEW*>(caller.data()),
                                    c.bufferBytes));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
            EXPECT_EQ(std::memcmp(&devmode, &before, sizeof(devmode)), 0);
        }
    }
}

// A caller whose private part holds `value` at `offset`, merged into the defaults of `name`.
DriverDevmode MergedWithPrivateValue(const char16_t* name, size_t offset, size_t width,
                                     int64_t value) {
    auto caller = CallerDevmode(Defaults(name), 220, 0x401, 3312);
    WriteValue(caller.data(), kPrivateStart + offset, width, value);
    DriverDevmode devmode = Defaults(name);
    EXPECT_TRUE(
        MergeDevmode(devmode, reinterpret_cast<const DEVMODEW*>(caller.data()), caller.size()));
    return devmode;
}

struct RangeCase {
    const char* field;
    size_t offset;
    size_t width;
    int64_t hostile;
    int64_t expected;
};

void ExpectMergedValues(const char16_t* name, std::span<const RangeCase> cases) {
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " = " << c.hostile);
        const DriverDevmode merged = MergedWithPrivateValue(name, c.offset, c.width, c.hostile);
        EXPECT_EQ(ReadSigned(&merged.priv, c.offset, c.width), c.expected);
    }
}

// Private offsets, hostile values and what a card printer's merge keeps of them.
const RangeCase kCardPrinterRanges[] = {
    {"familyOneModel", 248, 2, 9, 3},
    {"uiStyle", 256, 4, 5, 1},
    {"documentPageCount", 558, 2, -4, 0},
    {"duplexMode out of range: the caller's simplex dmDuplex decides", 588, 2, 7, 0},
    {"cardTypeChoice out of range: CR80", 590, 2, 9, 0},
    {"appDeterminesOrientation", 592, 4, -1, 1},
    {"handFeed", 596, 4, 3, 1},
    {"ejectSide", 604, 2, 3, 1},
    {"imageSizeMode", 606, 2, 9, 4},
    {"tapeLength", 610, 2, 8, 3},
    {"front colourFormat", 612, 2, 5, 2},
    {"back colourFormat out of range: K only", 898, 2, -1, 2},
    {"front overcoat", 616, 4, -1, 1},
    {"back rotate180", 912, 4, 2, 1},
    {"front sideOrientation out of range: landscape", 632, 2, 0, 2},
    {"back sideOrientation out of range: landscape", 916, 2, 9, 2},
    {"back blackTextResin", 924, 2, 7, 1},
    {"front overcoatHoleType out of range: no hole", 648, 2, 6, 0},
    {"back overcoatHoleType out of range: no hole", 932, 2, -1, 0},
    {"front resinAreaCount above 10: no areas", 876, 2, 5000, 0},
    {"back resinAreaCount", 1160, 2, 10, 10},
    {"front watermarkKey", 878, 2, 40, 9},
    {"front watermarkMap", 884, 4, 0xFF123456, 0x123456},
    {"front watermarkRotation out of range: none", 888, 2, 4, 0},
    {"back watermarkRotation out of range: none", 1172, 2, -1, 0},
    {"back colourHole", 1174, 2, 2, 1},
    {"front patchPosition, none (stored by the security options)", 892, 4, 0, 0},
    {"back patchPosition, beyond the grid (kept for the escape's answer 25)", 1176, 4, 0x1000000,
     0x1000000},
    {"dpiClass out of range: another DPI", 896, 2, 3, 0},
    {"colourCorrection", 1180, 2, 9, 8},
    {"printSpeed", 1188, 2, 3, 2},
    {"sharpness, low", 1190, 2, -3, -2},
    {"sharpness, in range", 1190, 2, -2, -2},
    {"dyeFilm out of range: automatic selection", 1192, 2, 6, 0},
    {"colourPower", 1220, 2, 101, 100},
    {"resinPower", 1222, 2, -1, 0},
    {"overcoatPower", 1224, 2, 200, 100},
    {"imageUpDown", 1226, 2, -16, -15},
    {"imageStart", 1228, 2, 51, 50},
    {"imageEnd", 1230, 2, -51, -50},
    {"eraseStartPower", 1252, 2, 101, 100},
    {"eraseEndPower", 1254, 2, -5, 0},
    {"writePower", 1256, 2, 300, 100},
    {"autoEncodingSettings", 1276, 2, 2, 1},
    {"coercivity", 1278, 2, -1, 1},
    {"track 1 bits per character", 1280, 2, 3, 2},
    {"track 3 bits per inch", 1290, 2, 2, 1},
    {"laminateSides", 1296, 2, 4, 3},
    {"laminatorProfile", 1298, 2, 7, 6},
    {"usUnits", 1836, 2, 2, 1},
    {"colourAdjustment size", 3004, 2, 0, 24},
    {"colourAdjustment red gamma", 3010, 2, 100, 2500},
    {"colourAdjustment reference white", 3018, 2, 0, 6000},
    {"colourAdjustment contrast", 3020, 2, 500, 100},
    {"languageDll", 3032, 8, 0x12345678, 0},
    {"sheetPrinter", 3048, 8, 0x7FFF0000, 0},
    {"magStartPosition, high", 3060, 4, 80001, 80000},
    {"magStartPosition, low", 3060, 4, -1, 0},
    {"previewPicture", 3068, 2, 3, 2},
    {"back uvOn", 3076, 4, 3, 1},
    {"front correction choice", 3092, 2, 9, 8},
    {"back second correction choice", 3216, 2, -1, 0},
    {"front correctionAreaCount above 5: no areas", 3192, 2, 99, 0},
    {"back correctionAreaCount above 5: no areas", 3296, 2, 6, 0},
};

// Ranges that differ in family 4.
const RangeCase kTarvoRanges[] = {
    {"correction choice", 3092, 2, 6, 5},
    {"track 1 bits per character", 1280, 2, 3, 3},
    {"track 2 bits per character", 1282, 2, 4, 3},
};

// Ranges that differ for the extended-size models.
const RangeCase kExtendedSizeRanges[] = {
    {"cardTypeChoice", 590, 2, 6, 6},
    {"cardTypeChoice", 590, 2, 7, 6},
    {"imageSizeMode", 606, 2, 9, 6},
};

TEST(MergeDevmode, BringsEveryPrivateValueIntoItsRange) {
    ExpectMergedValues(kCardPrinter, kCardPrinterRanges);
}

TEST(MergeDevmode, RangesFollowTheMergedModel) {
    ExpectMergedValues(kTarvo, kTarvoRanges);
    ExpectMergedValues(kExtendedSize, kExtendedSizeRanges);
}

// The duplex and card-type rules give an out-of-range value its meaning: a duplex mode other
// than 0-2 follows dmDuplex as 0 and 1 do, and a card type choice other than 1 or 2 is CR80.
TEST(MergeDevmode, RulesGiveOutOfRangeValuesTheirMeaning) {
    const struct {
        const char* label;
        SHORT duplexMode;
        SHORT dmDuplex;
        SHORT cardTypeChoice;
        SHORT expectedDuplexMode;
        SHORT expectedPaper;
    } cases[] = {
        {"duplex mode 7, two-sided", 7, DMDUP_VERTICAL, 0, 1, 261},
        {"duplex mode 7, simplex", 7, DMDUP_SIMPLEX, 0, 0, 261},
        {"duplex mode -1, two-sided", -1, DMDUP_VERTICAL, 0, 1, 261},
        {"back only stays", 2, DMDUP_VERTICAL, 0, 2, 261},
        {"card type 3", 0, DMDUP_SIMPLEX, 3, 0, 261},
        {"card type -1", 0, DMDUP_SIMPLEX, -1, 0, 261},
        {"card type 1 is CR79", 0, DMDUP_SIMPLEX, 1, 0, 260},
        {"card type 2 is CR80 with white border", 0, DMDUP_SIMPLEX, 2, 0, 258},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DriverDevmode content = Defaults(kCardPrinter);
        content.dm.dmFields = DM_PAPERSIZE | DM_DUPLEX;
        content.dm.dmPaperSize = 9;  // A4: no card paper
        content.dm.dmDuplex = c.dmDuplex;
        content.priv.duplexMode = c.duplexMode;
        content.priv.cardTypeChoice = c.cardTypeChoice;
        const auto caller = CallerDevmode(content, 220, 0x401, 3312);
        DriverDevmode devmode = Defaults(kCardPrinter);
        ASSERT_TRUE(
            MergeDevmode(devmode, reinterpret_cast<const DEVMODEW*>(caller.data()), caller.size()));
        EXPECT_EQ(devmode.priv.duplexMode, c.expectedDuplexMode);
        EXPECT_EQ(devmode.dm.dmPaperSize, c.expectedPaper);
    }
}

TEST(MergeDevmode, KeepsTheModelWhenTheCallersIsUnknownOrInconsistent) {
    const struct {
        SHORT model;
        SHORT family;
        SHORT expectedModel;
        SHORT expectedFamily;
    } cases[] = {
        {99, 3, 9, 3}, {4, 3, 9, 3},   {-1, 3, 9, 3},  {57, 3, 9, 3}, {0, 3, 9, 3},
        {22, 4, 9, 3}, {22, 3, 22, 3}, {58, 4, 58, 4}, {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << "/" << c.family);
        auto caller = CallerDevmode(Defaults(kCardPrinter), 220, 0x401, 3312);
        WriteValue(caller.data(), kPrivateStart + 244, 2, c.model);
        WriteValue(caller.data(), kPrivateStart + 246, 2, c.family);
        DriverDevmode devmode = Defaults(kCardPrinter);
        ASSERT_TRUE(
            MergeDevmode(devmode, reinterpret_cast<const DEVMODEW*>(caller.data()), caller.size()));
        EXPECT_EQ(devmode.priv.modelCode, c.expectedModel);
        EXPECT_EQ(devmode.priv.familyCode, c.expectedFamily);
    }
}

TEST(MergeDevmode, KeepsAreasInsideTheCard) {
    using Area = std::array<int64_t, 4>;
    const struct {
        const char* label;
        const char16_t* name;
        size_t offset;
        Area hostile;
        Area expected;
    } cases[] = {
        {"front overcoat area past the edge",
         kCardPrinter,
         652,
         {900, 500, 600, 100},
         {900, 116, 600, 42}},
        {"negative hole", kCardPrinter, 968, {-5, -5, -5, -5}, {0, 0, 0, 0}},
        {"tenth resin area off the card",
         kCardPrinter,
         860,
         {2000, 10, 700, 10},
         {1016, 0, 642, 0}},
        {"erase area", kCardPrinter, 1236, {0, 1016, 0, 642}, {0, 1016, 0, 642}},
        {"correction area",
         kCardPrinter,
         3096,
         {10, 0x7FFFFFFF, 10, 0x7FFFFFFF},
         {10, 1006, 10, 632}},
        {"Tarvo back resin area", kTarvo, 1000, {1000, 100, 650, 50}, {1000, 36, 650, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto caller = CallerDevmode(Defaults(c.name), 220, 0x401, 3312);
        for (size_t i = 0; i < 4; ++i) {
            WriteValue(caller.data(), kPrivateStart + c.offset + 4 * i, 4, c.hostile[i]);
        }
        DriverDevmode devmode = Defaults(c.name);
        ASSERT_TRUE(
            MergeDevmode(devmode, reinterpret_cast<const DEVMODEW*>(caller.data()), caller.size()));
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(ReadSigned(&devmode.priv, c.offset + 4 * i, 4), c.expected[i]) << i;
        }
    }
}

TEST(MergeDevmode, TerminatesEveryText) {
    auto caller = CallerDevmode(Defaults(kCardPrinter), 220, 0x401, 3312);
    WriteText(caller.data(), kPrivateStart + 1300, std::u16string(256, u'L'));
    WriteText(caller.data(), kPrivateStart + 1838, std::u16string(511, u'P'));
    DriverDevmode devmode = Defaults(kCardPrinter);
    WriteText(&devmode, 0, std::u16string(32, u'D'));
    WriteText(&devmode, 102, std::u16string(32, u'F'));

    ASSERT_TRUE(
        MergeDevmode(devmode, reinterpret_cast<const DEVMODEW*>(caller.data()), caller.size()));
    EXPECT_EQ(std::u16string_view(devmode.priv.laminatorProfileName), std::u16string(255, u'L'));
    EXPECT_EQ(std::u16string_view(devmode.priv.printerName), std::u16string(510, u'P'));
    EXPECT_EQ(std::u16string_view(devmode.dm.dmDeviceName), std::u16string(31, u'D'));
    EXPECT_EQ(std::u16string_view(devmode.dm.dmFormName), std::u16string(31, u'F'));
}

}  // namespace
