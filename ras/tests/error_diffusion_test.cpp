// Error diffusion of a small grey ramp: the dots follow the edge thresholds and the weights of
// the neighbours, and the same plane gives the same dots on every run.
#include "error_diffusion.h"

#include <gtest/gtest.h>

#include "test_planes.h"

namespace {

// 8 x 4, value 32 x column + 8 x row.
TestPlane GreyRamp() {
    TestPlane ramp(8, 4);
    for (LONG row = 0; row < 4; ++row) {
        for (LONG column = 0; column < 8; ++column) {
            *ramp.At(row, column) = static_cast<BYTE>(32 * column + 8 * row);
        }
    }
    return ramp;
}

TEST(ErrorDiffusion, GivesTheDotsOfTheThresholdSequenceAndTheWeights) {
    TestPlane ramp = GreyRamp();
    ErrorDiffuse(ramp.View());
    // The edges take thresholds 66, -7, 10, 57 (left column), 183, -36, 79, -22 (right column)
    // and then the top row's, which decides its corners again. The top row's first threshold is
    // below 0, yet the corner's value 0 stays without a dot.
    const PlaneRows expected = {
        {0, 0, 255, 0, 255, 0, 255, 255},
        {255, 0, 0, 0, 255, 255, 0, 255},
        {0, 0, 255, 0, 255, 0, 255, 255},
        {0, 0, 0, 255, 0, 255, 255, 255},
    };
    EXPECT_EQ(ramp.Rows(), expected);
}

TEST(ErrorDiffusion, EqualPlanesGiveEqualDots) {
    TestPlane first(64, 48, 1, 128);
    TestPlane second(64, 48, 1, 128);
    ErrorDiffuse(first.View());
    ErrorDiffuse(second.View());
    EXPECT_EQ(first.Rows(), second.Rows());
    size_t high = 0;
    for (const std::vector<BYTE>& row : first.Rows()) {
        for (BYTE value : row) {
            ASSERT_TRUE(value == 0 || value == 255);
            high += value == 255;
        }
    }
    EXPECT_NEAR(static_cast<double>(high) / (64 * 48), 0.5, 0.05);
}

// Negative thresholds along the edges never set a pixel of 0: a blank ink plane stays blank, and
// full planes stay full.
TEST(ErrorDiffusion, BlankAndFullPlanesKeepTheirValue) {
    for (BYTE value : {BYTE{0}, BYTE{255}}) {
        TestPlane plane(40, 30, 1, value);
        ErrorDiffuse(plane.View());
        EXPECT_EQ(plane.Rows(), PlaneRows(30, std::vector<BYTE>(40, value))) << int{value};
    }
}

TEST(ErrorDiffusion, NarrowPlanesAreOnlyEdges) {
    for (LONG width : {1, 2}) {
        TestPlane plane(width, 5, 1, 255);
        ErrorDiffuse(plane.View());
        EXPECT_EQ(plane.Rows(), PlaneRows(5, std::vector<BYTE>(width, 255))) << width;
    }
}

}  // namespace
