// The sharpening kernels on the Part's step and on flat planes.
#include "sharpen.h"

#include <gtest/gtest.h>

#include "test_planes.h"

namespace {

TEST(Sharpen, FlatPlanesStayFlatForEveryStrength) {
    for (SHORT strength = -3; strength <= 3; ++strength) {
        for (BYTE value : {0, 1, 37, 63}) {
            TestPlane plane(5, 4, 1, value);
            Sharpen(plane.View(), strength, kSixBitMaximum);
            EXPECT_EQ(plane.Rows(), PlaneRows(4, std::vector<BYTE>(5, value)))
                << "strength " << strength << " value " << int(value);
        }
    }
}

TEST(Sharpen, StepAlongARowSharpensItsBrightSideAndClampsTheDarkSide) {
    TestPlane plane({{0, 0, 10, 10}});
    Sharpen(plane.View(), 0, kSixBitMaximum);
    EXPECT_EQ(plane.Rows(), PlaneRows({{0, 0, 15, 10}}));
}

TEST(Sharpen, ColumnsGoFirstAndRowsWorkOnTheirResult) {
    TestPlane plane({{0, 0, 0}, {0, 10, 0}, {0, 0, 0}});
    Sharpen(plane.View(), 0, kSixBitMaximum);
    // Down the column: (4 x 10) / 2 = 20; along the row: (4 x 20) / 2 = 40.
    EXPECT_EQ(plane.Rows(), PlaneRows({{0, 0, 0}, {0, 40, 0}, {0, 0, 0}}));
}

TEST(Sharpen, EachStrengthHasItsKernelAndResultsStopAtTheMaximum) {
    struct Case {
        SHORT strength;
        BYTE maximum;
        BYTE expected;
    } const cases[] = {
        {-1, kEightBitMaximum, 28},  // (6 x 20 - 8) / 4, 20 lying between two 4s
        {0, kEightBitMaximum, 36},   // (4 x 20 - 8) / 2
        {1, kEightBitMaximum, 44},   // (10 x 20 - 24) / 4
        {2, kEightBitMaximum, 52},   // (3 x 20 - 8) / 1
        {2, kSixBitMaximum, 52},    {-2, kEightBitMaximum, 20}, {3, kEightBitMaximum, 20},
    };
    for (const Case& test : cases) {
        TestPlane plane({{4, 20, 4}});
        Sharpen(plane.View(), test.strength, test.maximum);
        EXPECT_EQ(plane.Rows()[0][1], test.expected) << "strength " << test.strength;
    }
    TestPlane bright({{0, 60, 0}});
    Sharpen(bright.View(), 2, kSixBitMaximum);
    EXPECT_EQ(bright.Rows()[0][1], 63);
    TestPlane brighter({{0, 100, 0}});
    Sharpen(brighter.View(), 2, kEightBitMaximum);
    EXPECT_EQ(brighter.Rows()[0][1], 255);
}

}  // namespace
