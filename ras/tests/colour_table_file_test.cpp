// Outside table files written by the table generator with planes known by hand: grid points,
// interpolation truncating and rounding, the last grid point, plane 4 of the alternative film,
// and every way a file can be refused.
#include "colour_table_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "outside_match.h"
#include "test_colour_tables.h"

namespace {

constexpr char16_t kTablePath[] = u"C:\\tables\\table.dll";

std::unique_ptr<ColourTable> ReadTable(bool withPlane4 = false) {
    ColourTableRead read = ReadColourTableFile(kTablePath, withPlane4);
    EXPECT_EQ(read.problem, "");
    return std::move(read.table);
}

std::string ProblemOf(std::span<const uint8_t> fileBytes, bool withPlane4 = false) {
    WriteTestFile(kTablePath, fileBytes);
    ColourTableRead read = ReadColourTableFile(kTablePath, withPlane4);
    EXPECT_EQ(read.table, nullptr);
    return read.problem;
}

TEST(ColourTableFile, GridPointsHoldTheirPlanesExactly) {
    for (int step : {4, 8, 16}) {
        SCOPED_TRACE(step);
        WriteLinearTable(kTablePath, step, false);
        const auto table = ReadTable();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->points, 256 / step + 1);
        for (int plane = 0; plane < 4; ++plane) {
            for (int i = 0; i * step <= 255; i += 3) {
                for (int j = 0; j * step <= 255; j += 5) {
                    for (int k = 0; k * step <= 255; k += 2) {
                        const auto ink = LinearInk(step, plane, i, j, k);
                        const Cmy expected{static_cast<BYTE>(ink.cyan),
                                           static_cast<BYTE>(ink.magenta),
                                           static_cast<BYTE>(ink.yellow)};
                        const auto r = static_cast<BYTE>(i * step);
                        const auto g = static_cast<BYTE>(j * step);
                        const auto b = static_cast<BYTE>(k * step);
                        ASSERT_EQ(MatchOutside(*table, plane, r, g, b), expected);
                        ASSERT_EQ(MatchOutsideRounded(*table, plane, r, g, b), expected);
                    }
                }
            }
        }
    }
}

struct Between {
    int step;
    int plane;
    BYTE red, green, blue;
    Cmy truncated;
    Cmy rounded;
};

// Worked out from the planes of test_colour_tables.h; the corner is one step on every axis.
const Between kBetween[] = {
    // 3 + 3 x 1/4, 2 + 2 x 2/4, 1 + 1 x 3/4
    {4, 0, 5, 6, 7, {3, 3, 1}, {4, 3, 2}},
    // 189 - 3 x 2/4, 126 - 2 x 2/4, 63 - 1 x 2/4: negative corrections
    {4, 1, 6, 6, 6, {188, 125, 63}, {187, 125, 62}},
    // red 255: grid index 63 (189) and corner index 64 (250): 189 + 61 x 3/4
    {4, 2, 255, 255, 255, {234, 234, 234}, {235, 235, 235}},
    // 3 + 3 x 5/8, 0, 31 + 1 x 7/8
    {8, 0, 13, 0, 255, {4, 0, 31}, {5, 0, 32}},
    // 93 + 157 x 7/8
    {8, 2, 255, 255, 255, {230, 230, 230}, {230, 230, 230}},
    // 189 - 3 x 8/16, 124 - 2 x 8/16, 64 - 1 x 8/16
    {16, 1, 24, 40, 8, {188, 123, 64}, {187, 123, 63}},
    // 45 + 205 x 15/16
    {16, 2, 255, 255, 255, {237, 237, 237}, {237, 237, 237}},
    {16, 3, 100, 200, 255, {7, 8, 9}, {7, 8, 9}},
};

TEST(ColourTableFile, BetweenGridPointsCardPrintersTruncateAndTheOthersRound) {
    for (const Between& test : kBetween) {
        SCOPED_TRACE(testing::Message() << "step " << test.step << " plane " << test.plane);
        WriteLinearTable(kTablePath, test.step, false);
        const auto table = ReadTable();
        ASSERT_TRUE(table);
        EXPECT_EQ(MatchOutside(*table, test.plane, test.red, test.green, test.blue),
                  test.truncated);
        EXPECT_EQ(MatchOutsideRounded(*table, test.plane, test.red, test.green, test.blue),
                  test.rounded);
    }
}

// Plane 4 at red 255, green 0, blue 255: cyan 189 + 3 x 3/4 (blue 63 to 64), magenta 126
// (green on the grid), yellow 63 + 2 x 3/4; blue index 64 is the first byte of a row's last
// record.
TEST(ColourTableFile, AlternativeFilmFilesCarryPlane4InBluePointRecords) {
    WriteLinearTable(kTablePath, 4, true);
    const auto table = ReadTable(true);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->HasPlane(kPlane4));
    EXPECT_EQ(MatchOutside(*table, kPlane4, 255, 0, 255), (Cmy{191, 126, 64}));
    EXPECT_EQ(MatchOutsideRounded(*table, kPlane4, 255, 0, 255), (Cmy{191, 126, 65}));
    for (int k = 0; k <= 64; ++k) {
        ASSERT_EQ(table->At(kPlane4, 7, 9, k),
                  (Cmy{static_cast<BYTE>(3 * k), 14, static_cast<BYTE>(9 + k)}))
            << k;
    }
    EXPECT_EQ(MatchOutside(*table, 0, 5, 6, 7), (Cmy{3, 3, 1}));
}

TEST(ColourTableFile, OnlyTheLow32BitsOfTheStepCount) {
    std::vector<uint8_t> bytes = LinearTableBytes(8, false);
    bytes[4] = 1;  // step 0x1_00000008
    WriteTestFile(kTablePath, colour_tables::Deflate(bytes));
    const auto table = ReadTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->step, 8);
}

TEST(ColourTableFile, StepsOtherThanPowersOfTwoFrom4To256AreRefused) {
    for (uint8_t step : {0, 2, 3, 6, 12, 100}) {
        std::vector<uint8_t> bytes = LinearTableBytes(4, false);
        bytes[0] = step;
        EXPECT_EQ(ProblemOf(colour_tables::Deflate(bytes)),
                  "has grid step " + std::to_string(step) + ", not a power of two from 4 to 256");
    }
    std::vector<uint8_t> bytes = LinearTableBytes(256, false);
    bytes[1] = 3;  // 768
    EXPECT_EQ(ProblemOf(colour_tables::Deflate(bytes)),
              "has grid step 768, not a power of two from 4 to 256");
    bytes[1] = 2;  // 512
    EXPECT_EQ(ProblemOf(colour_tables::Deflate(bytes)),
              "has grid step 512, not a power of two from 4 to 256");
}

TEST(ColourTableFile, ShortContentsAreRefused) {
    const size_t step8Bytes = 12 + 12 * 33 * 33 * 33;
    std::vector<uint8_t> bytes = LinearTableBytes(8, false);
    ASSERT_EQ(bytes.size(), step8Bytes);
    bytes.pop_back();
    EXPECT_EQ(ProblemOf(colour_tables::Deflate(bytes)), "holds " + std::to_string(step8Bytes - 1) +
                                                            " bytes where grid step 8 needs " +
                                                            std::to_string(step8Bytes));
    const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 11);
    EXPECT_EQ(ProblemOf(colour_tables::Deflate(header)), "holds no header");
    // Plane 4 is needed only for the alternative film.
    const std::vector<uint8_t> withoutPlane4 = colour_tables::Deflate(LinearTableBytes(8, false));
    EXPECT_EQ(ProblemOf(withoutPlane4, true), "holds " + std::to_string(step8Bytes) +
                                                  " bytes where grid step 8 needs " +
                                                  std::to_string(step8Bytes + 12 * 33 * 33 * 9));
    WriteTestFile(kTablePath, withoutPlane4);
    EXPECT_TRUE(ReadTable(false));
}

TEST(ColourTableFile, DamagedStreamsAreRefused) {
    const std::vector<uint8_t> good = colour_tables::Deflate(LinearTableBytes(16, false));
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2));
    EXPECT_EQ(ProblemOf(cut), "is not a complete zlib stream");
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x5A;
    EXPECT_EQ(ProblemOf(flipped), "is not a complete zlib stream");
    const std::string text = "not a table at all";
    EXPECT_EQ(ProblemOf({reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
              "is not a complete zlib stream");
    EXPECT_EQ(ProblemOf({}), "is not a complete zlib stream");
}

TEST(ColourTableFile, StreamsLargerThanAnyTableAreRefused) {
    std::vector<uint8_t> huge = LinearTableBytes(4, true);
    ASSERT_EQ(huge.size(), kLargestTableFileBytes);
    huge.push_back(0);
    EXPECT_EQ(ProblemOf(colour_tables::Deflate(huge), true),
              "inflates to more than any table holds");
}

TEST(ColourTableFile, AMissingFileIsRefused) {
    const ColourTableRead read = ReadColourTableFile(u"C:\\tables\\none.dll", false);
    EXPECT_EQ(read.table, nullptr);
    EXPECT_EQ(read.problem.rfind("cannot be opened", 0), 0u) << read.problem;
}

}  // namespace
