// The built-in path: hue, saturation and value of pixels, the lookup and interpolation on tables
// made in the test, and the generated tables of the driver.
#include "builtin_match.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr ColourPercentages kFull{100, 100, 100};

LONG Level(int index) {
    return index == kBuiltInLevels - 1 ? 255 : index * 16;
}

size_t IndexOf(int hueIndex, int saturationIndex, int valueIndex) {
    return static_cast<size_t>(valueIndex) * kBuiltInLevels * kBuiltInHues +
           static_cast<size_t>(saturationIndex) * kBuiltInHues + hueIndex;
}

// A table whose cyan is the hue / 8, magenta the saturation and yellow the value, so that the
// interpolation between entries gives the coordinates back.
std::unique_ptr<BuiltInEntry[]> CoordinateTable() {
    auto table = std::make_unique<BuiltInEntry[]>(kBuiltInEntries);
    for (int v = 0; v < kBuiltInLevels; ++v) {
        for (int s = 0; s < kBuiltInLevels; ++s) {
            for (int h = 0; h < kBuiltInHues; ++h) {
                table[IndexOf(h, s, v)] = {static_cast<WORD>(h * 32),
                                           static_cast<WORD>(Level(s)),
                                           static_cast<WORD>(Level(v)),
                                           static_cast<BYTE>(h * 4),
                                           static_cast<BYTE>(Level(s)),
                                           static_cast<BYTE>(Level(v)),
                                           0};
            }
        }
    }
    return table;
}

TEST(BuiltInMatch, HueSaturationAndValueOfPixels) {
    struct Case {
        BYTE red, green, blue;
        Hsv expected;
    } const cases[] = {
        {0, 0, 0, {255, 0, 0}},           // black: hue 255
        {255, 255, 255, {0, 0, 255}},     // grey: hue 0
        {255, 0, 0, {0, 255, 255}},       //
        {0, 255, 0, {512, 255, 255}},     // (0 - 0) / 255 + 2
        {0, 0, 255, {1024, 255, 255}},    // + 4
        {255, 0, 255, {1280, 255, 255}},  // red first among equals: -1 x 256 + 1536
        {255, 0, 1, {1534, 255, 255}},    // -1.0039 + 1536, truncated last
        {255, 128, 0, {128, 255, 255}},   // 128 / 255 x 256 = 128.5
        {100, 50, 25, {85, 191, 100}},    // 25 / 75 x 256; 75 x 255 / 100 = 191.25
        {10, 20, 30, {896, 170, 30}},     // (-10 / 20 + 4) x 256; 20 x 255 / 30
    };
    for (const Case& test : cases) {
        const Hsv hsv = RgbToHsv(test.red, test.green, test.blue);
        EXPECT_EQ(hsv.hue, test.expected.hue)
            << int(test.red) << " " << int(test.green) << " " << int(test.blue);
        EXPECT_EQ(hsv.saturation, test.expected.saturation);
        EXPECT_EQ(hsv.value, test.expected.value);
    }
}

TEST(BuiltInMatch, InterpolatesTowardTheNeighbouringEntries) {
    const auto table = CoordinateTable();
    struct Case {
        Hsv hsv;
        Cmy expected;
    } const cases[] = {
        {{64, 32, 48}, {8, 32, 48}},     // on the grid
        {{80, 40, 56}, {10, 40, 56}},    // half way, each from the nearest entry up
        {{84, 44, 60}, {11, 44, 60}},    // 12 - 4 x 12/32 = 10.5 rounds up
        {{1530, 0, 0}, {35, 0, 0}},      // hue 1536 is entry 0: 0 + 188 x 6/32
        {{0, 250, 255}, {0, 250, 255}},  // 255 is the top level, 240 the one below
    };
    for (const Case& test : cases) {
        EXPECT_EQ(MatchBuiltIn(test.hsv, table.get(), kFull), test.expected)
            << test.hsv.hue << " " << test.hsv.saturation << " " << test.hsv.value;
    }
}

// Between 240 and 255 the ink follows the level without a step back.
TEST(BuiltInMatch, TheTopLevelsInterpolateTowardTheirRealNeighbour) {
    const auto table = CoordinateTable();
    for (LONG level = 232; level <= 255; ++level) {
        const Cmy ink = MatchBuiltIn({0, level, level}, table.get(), kFull);
        EXPECT_EQ(ink.magenta, level);
        EXPECT_EQ(ink.yellow, level);
    }
}

TEST(BuiltInMatch, PercentagesScaleTheRoundedInkUpTo255) {
    const auto table = CoordinateTable();
    EXPECT_EQ(MatchBuiltIn({64, 32, 200}, table.get(), {50, 100, 200}), (Cmy{4, 32, 255}));
    EXPECT_EQ(MatchBuiltIn({64, 32, 48}, table.get(), {100, 150, 200}), (Cmy{8, 48, 96}));
}

// One entry of 10 among zeros, the pixel half way to three zero neighbours: 10 - 3 x 5.
TEST(BuiltInMatch, InkBelowZeroIsNone) {
    auto table = std::make_unique<BuiltInEntry[]>(kBuiltInEntries);
    table[IndexOf(3, 3, 3)] = {96, 48, 48, 10, 10, 10, 0};
    EXPECT_EQ(MatchBuiltIn({80, 40, 40}, table.get(), kFull), (Cmy{0, 0, 0}));
}

TEST(BuiltInMatch, GeneratedTablesHoldTheirKeysAndThePinnedBlack) {
    for (const BuiltInEntry* table : {kGeneralBuiltInTable, kEListBuiltInTable}) {
        for (int v = 0; v < kBuiltInLevels; ++v) {
            for (int s = 0; s < kBuiltInLevels; ++s) {
                for (int h = 0; h < kBuiltInHues; ++h) {
                    const BuiltInEntry& entry = table[IndexOf(h, s, v)];
                    ASSERT_EQ(entry.hue, h * 32);
                    ASSERT_EQ(entry.saturation, Level(s));
                    ASSERT_EQ(entry.value, Level(v));
                    ASSERT_EQ(entry.zero, 0);
                    if (v == 0) {
                        ASSERT_EQ((Cmy{entry.cyan, entry.magenta, entry.yellow}),
                                  (Cmy{202, 233, 255}));
                    }
                }
            }
        }
        EXPECT_EQ(MatchBuiltIn(RgbToHsv(0, 0, 0), table, kFull), (Cmy{202, 233, 255}));
        EXPECT_EQ(MatchBuiltIn(RgbToHsv(0, 0, 0), table, {50, 100, 100}), (Cmy{101, 233, 255}));
        EXPECT_EQ(MatchBuiltIn(RgbToHsv(255, 255, 255), table, kFull), (Cmy{0, 0, 0}));
    }
}

// Brighter never takes more ink, and no ink jumps between neighbouring entries.
TEST(BuiltInMatch, GeneratedTablesAreSmoothAndMonotonic) {
    for (const BuiltInEntry* table : {kGeneralBuiltInTable, kEListBuiltInTable}) {
        for (int s = 0; s < kBuiltInLevels; ++s) {
            for (int h = 0; h < kBuiltInHues; ++h) {
                for (int v = 1; v < kBuiltInLevels; ++v) {
                    const BuiltInEntry& darker = table[IndexOf(h, s, v - 1)];
                    const BuiltInEntry& brighter = table[IndexOf(h, s, v)];
                    ASSERT_LE(brighter.cyan, darker.cyan);
                    ASSERT_LE(brighter.magenta, darker.magenta);
                    ASSERT_LE(brighter.yellow, darker.yellow);
                    ASSERT_LE(darker.cyan - brighter.cyan, 40);
                }
            }
        }
    }
}

}  // namespace
