// The hole map at the edge of its radius and against the window scan it stands for, and both
// fill methods on planes small enough to follow by hand.
#include "hole_fill.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "hole_map.h"
#include "test_planes.h"

namespace {

constexpr LONG kRadius = 25;

// Every pixel of the window, as the map is defined.
bool HasOpenPixelNear(TestPlane& k, LONG width, LONG height, LONG row, LONG column, LONG radius) {
    for (LONG r = std::max<LONG>(0, row - radius); r <= std::min<LONG>(height - 1, row + radius);
         ++r) {
        for (LONG c = std::max<LONG>(0, column - radius);
             c <= std::min<LONG>(width - 1, column + radius); ++c) {
            if (*k.At(r, c) == 0) {
                return true;
            }
        }
    }
    return false;
}

TEST(HoleMap, MarksKWithinTheRadiusOfAnOpenPixel) {
    constexpr LONG kSize = 101;
    TestPlane k(kSize, kSize, 1, 255);
    *k.At(50, 50) = 0;
    TestPlane holes(kSize, kSize, 1, 0x11);
    ASSERT_TRUE(BuildHoleMap(k.View(), holes.View(), kRadius));
    struct Case {
        LONG row;
        LONG column;
        BYTE expected;
    } const cases[] = {
        {50, 50, 0}, {50, 75, 255}, {75, 50, 255}, {25, 25, 255}, {75, 75, 255},
        {50, 76, 0}, {24, 50, 0},   {76, 76, 0},   {75, 76, 0},   {0, 0, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(*holes.At(test.row, test.column), test.expected)
            << "at " << test.row << ", " << test.column;
    }
}

TEST(HoleMap, AgreesWithAScanOfEveryWindow) {
    std::mt19937 random(7);
    for (LONG radius : {0, 1, 2, 5}) {
        constexpr LONG kWidth = 37;
        constexpr LONG kHeight = 23;
        TestPlane k(kWidth, kHeight);
        for (LONG r = 0; r < kHeight; ++r) {
            for (LONG c = 0; c < kWidth; ++c) {
                *k.At(r, c) = random() % 9 == 0 ? 0 : static_cast<BYTE>(1 + random() % 255);
            }
        }
        TestPlane holes(kWidth, kHeight);
        ASSERT_TRUE(BuildHoleMap(k.View(), holes.View(), radius));
        for (LONG r = 0; r < kHeight; ++r) {
            for (LONG c = 0; c < kWidth; ++c) {
                const bool expected =
                    *k.At(r, c) != 0 && HasOpenPixelNear(k, kWidth, kHeight, r, c, radius);
                ASSERT_EQ(*holes.At(r, c), expected ? 255 : 0)
                    << "radius " << radius << " at " << r << ", " << c;
            }
        }
    }
}

TEST(HoleMap, RefusesPlanesOfDifferentSizes) {
    TestPlane k(4, 3);
    TestPlane holes(3, 4);
    EXPECT_FALSE(BuildHoleMap(k.View(), holes.View(), kRadius));
}

TEST(HoleFill, VerticalFillAveragesTheNonZeroPixelsAboveAndBelow) {
    TestPlane colour({{10, 10, 0, 7}, {0, 0, 0, 0}, {30, 0, 0, 9}});
    TestPlane holes({{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(FillHoles(colour.View(), holes.View(), HoleFillMethod::Vertical));
    EXPECT_EQ(colour.Rows(), PlaneRows({{10, 10, 0, 7}, {20, 10, 0, 0}, {30, 0, 0, 9}}));
}

// Two lines: the bottom row takes from above first, then the top row from the filled bottom.
TEST(HoleFill, TwoRowsGetTheBottomAndTopPassesOnly) {
    TestPlane colour({{0, 10, 0}, {20, 0, 0}});
    TestPlane holes({{255, 255, 255}, {255, 255, 255}});
    ASSERT_TRUE(FillHoles(colour.View(), holes.View(), HoleFillMethod::Vertical));
    EXPECT_EQ(colour.Rows(), PlaneRows({{20, 10, 0}, {20, 10, 0}}));
}

TEST(HoleFill, SixNeighboursLeaveOutThePixelsStraightAboveAndBelow) {
    TestPlane colour({{6, 100, 12}, {0, 0, 9}, {3, 100, 0}});
    TestPlane holes({{0, 0, 0}, {0, 255, 0}, {0, 0, 0}});
    ASSERT_TRUE(FillHoles(colour.View(), holes.View(), HoleFillMethod::SixNeighbours));
    EXPECT_EQ(colour.Rows()[1], std::vector<BYTE>({0, 7, 9}));  // (6 + 12 + 9 + 3) / 4
}

// The first row above the bottom goes right to left, so the value on the right reaches both.
TEST(HoleFill, SixNeighboursWorkTheSecondLastRowRightToLeft) {
    TestPlane colour({{0, 0, 0, 0}, {0, 0, 0, 40}, {0, 0, 0, 0}});
    TestPlane holes({{0, 0, 0, 0}, {0, 255, 255, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(FillHoles(colour.View(), holes.View(), HoleFillMethod::SixNeighbours));
    EXPECT_EQ(colour.Rows()[1], std::vector<BYTE>({0, 40, 40, 40}));
}

TEST(HoleFill, SixNeighboursWorkTheBottomAndTopRowsLeftToRight) {
    TestPlane colour({{50, 0, 0}, {0, 0, 0}});
    TestPlane holes({{0, 255, 255}, {0, 0, 0}});
    ASSERT_TRUE(FillHoles(colour.View(), holes.View(), HoleFillMethod::SixNeighbours));
    EXPECT_EQ(colour.Rows()[0], std::vector<BYTE>({50, 50, 50}));
}

TEST(HoleFill, RefusesPlanesOfDifferentSizes) {
    TestPlane colour(4, 3);
    TestPlane holes(3, 4);
    EXPECT_FALSE(FillHoles(colour.View(), holes.View(), HoleFillMethod::Vertical));
}

}  // namespace
