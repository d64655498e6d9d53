// Ordered dither: one page colour in each band of darkness, the white and black that grey K
// keeps, and a turned landscape page.
#include "ordered_dither.h"

#include <gtest/gtest.h>

#include "model_table.h"
#include "test_planes.h"

namespace {

constexpr BYTE kPatternBytes[8][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x6d, 0x00, 0x55, 0x00, 0xd6, 0x00, 0xaa},
    {0x33, 0x8c, 0x33, 0xc8, 0x33, 0x8c, 0x33, 0xc8},
    {0x88, 0xff, 0x00, 0xff, 0x22, 0xff, 0x00, 0xff},
    {0xcb, 0xf9, 0x2f, 0xe5, 0xbc, 0x9f, 0xf2, 0x5e},
    {0xaa, 0xff, 0xaa, 0xff, 0xaa, 0xff, 0xaa, 0xff},
    {0xef, 0xfd, 0xaf, 0x77, 0xfe, 0xdf, 0xfa, 0x77},
    {0xf7, 0xff, 0x7f, 0xef, 0xfd, 0xff, 0xdf, 0xfe},
};

bool BitOf(int band, LONG row, LONG column) {
    return (kPatternBytes[band][column % 8] >> (7 - row % 8)) & 1;
}

TestPlane PageOf(LONG width, LONG height, BYTE red, BYTE green, BYTE blue) {
    TestPlane page(width, height, 3);
    for (LONG r = 0; r < height; ++r) {
        for (LONG c = 0; c < width; ++c) {
            BYTE* pixel = page.At(r, c);
            pixel[0] = red;
            pixel[1] = green;
            pixel[2] = blue;
        }
    }
    return page;
}

struct BandCase {
    int band;
    BYTE red, green, blue;  // darkness 255 - (5 red + 9 green + 2 blue) / 16
};

const BandCase kBands[] = {
    {0, 240, 240, 240},  // darkness 15
    {1, 208, 208, 208},  // 47
    {2, 176, 176, 176},  // 79
    {3, 144, 144, 144},  // 111
    {4, 255, 0, 255},    // 255 - 1785 / 16 = 144
    {5, 80, 80, 80},     // 175
    {6, 0, 96, 0},       // 255 - 864 / 16 = 201
    {7, 0, 0, 0},        // 255
};

// Portrait card page: the K bitmap lies as the page does.
TEST(OrderedDither, GreyKTakesThePatternOfItsDarknessBand) {
    for (const BandCase& test : kBands) {
        SCOPED_TRACE(test.band);
        TestPlane page = PageOf(16, 24, test.red, test.green, test.blue);
        TestPlane k(16, 24, 1, 100);
        ASSERT_TRUE(OrderedDitherGrey(k.View(), page.View(), RotationOf(kFamily3, false, 16, 24)));
        for (LONG row = 0; row < 24; ++row) {
            for (LONG column = 0; column < 16; ++column) {
                ASSERT_EQ(*k.At(row, column), BitOf(test.band, row, column) ? 0 : 255)
                    << row << ", " << column;
            }
        }
    }
}

TEST(OrderedDither, GreyKKeepsWhiteAndFullDots) {
    const BYTE greys[] = {255, 0, 1, 254, 255, 0, 1, 254};
    TestPlane k(1, 8);
    for (LONG row = 0; row < 8; ++row) {
        *k.At(row, 0) = greys[row];
    }
    TestPlane page = PageOf(1, 8, 0, 0, 0);
    ASSERT_TRUE(OrderedDitherGrey(k.View(), page.View(), RotationOf(kFamily3, false, 1, 8)));
    for (LONG row = 0; row < 8; ++row) {
        const bool kept = greys[row] == 255 || greys[row] == 0;
        const BYTE dithered = BitOf(7, row, 0) ? 0 : 255;
        EXPECT_EQ(*k.At(row, 0), kept ? greys[row] : dithered) << row;
    }
}

TEST(OrderedDither, InkFollowsThePatternWhateverTheGrey) {
    for (const BandCase& test : kBands) {
        SCOPED_TRACE(test.band);
        TestPlane page = PageOf(24, 16, test.red, test.green, test.blue);
        TestPlane k(24, 16, 1, 0);
        *k.At(3, 3) = 255;
        ASSERT_TRUE(OrderedDitherInk(k.View(), page.View(), RotationOf(kFamily4, false, 24, 16)));
        for (LONG row = 0; row < 16; ++row) {
            for (LONG column = 0; column < 24; ++column) {
                ASSERT_EQ(*k.At(row, column), BitOf(test.band, row, column) ? 255 : 0);
            }
        }
    }
}

// A landscape card page turns a quarter: page column c becomes K row c, so the dark left half
// of the page gives the first K rows.
TEST(OrderedDither, LandscapePagesAreReadWhereTheRotationPutsThem) {
    TestPlane page = PageOf(16, 8, 255, 255, 255);
    for (LONG r = 0; r < 8; ++r) {
        for (LONG c = 0; c < 8; ++c) {
            std::fill_n(page.At(r, c), 3, 0);
        }
    }
    TestPlane k(8, 16, 1, 100);
    ASSERT_TRUE(OrderedDitherGrey(k.View(), page.View(), RotationOf(kFamily3, false, 16, 8)));
    for (LONG row = 0; row < 16; ++row) {
        for (LONG column = 0; column < 8; ++column) {
            const bool dot = row < 8 && BitOf(7, row, column);
            ASSERT_EQ(*k.At(row, column), dot ? 0 : 255) << row << ", " << column;
        }
    }
}

TEST(OrderedDither, RefusesPlanesThatDoNotFitTheRotation) {
    TestPlane page = PageOf(16, 8, 0, 0, 0);
    TestPlane unturned(16, 8, 1, 100);
    EXPECT_FALSE(
        OrderedDitherGrey(unturned.View(), page.View(), RotationOf(kFamily3, false, 16, 8)));
    EXPECT_FALSE(
        OrderedDitherInk(unturned.View(), page.View(), RotationOf(kFamily3, false, 16, 8)));
    EXPECT_EQ(*unturned.At(0, 0), 100);
}

}  // namespace
