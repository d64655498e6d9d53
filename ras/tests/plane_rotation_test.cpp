// Turning 8-bit planes into the printer's orientation, on planes small and lopsided enough that
// every case shows where each pixel lands.
#include "plane_rotation.h"

#include <gtest/gtest.h>

#include "model_table.h"
#include "test_planes.h"

namespace {

struct RotationCase {
    const char* name;
    SHORT family;
    bool rotate180;
    PlaneRows source;
    PlaneRows expected;
};

const PlaneRows kWide = {{1, 2, 3}, {4, 5, 6}};
const PlaneRows kTall = {{1, 2}, {3, 4}, {5, 6}};
const PlaneRows kSquare = {{1, 2}, {3, 4}};

const RotationCase kCases[] = {
    {"card wide turns a quarter", kFamily3, false, kWide, {{4, 1}, {5, 2}, {6, 3}}},
    {"card wide turned", kFamily3, true, kWide, {{3, 6}, {2, 5}, {1, 4}}},
    {"card tall copies", kFamily3, false, kTall, kTall},
    {"card tall turned", kFamily3, true, kTall, {{6, 5}, {4, 3}, {2, 1}}},
    {"card square copies", kFamily1, false, kSquare, kSquare},
    {"family 1 wide like the others", kFamily1, false, kWide, {{4, 1}, {5, 2}, {6, 3}}},
    {"reverse transfer wide flips", kFamily4, false, kWide, {{4, 5, 6}, {1, 2, 3}}},
    {"reverse transfer wide ignores the flag", kFamily4, true, kWide, {{4, 5, 6}, {1, 2, 3}}},
    {"reverse transfer square flips", kFamily4, false, kSquare, {{3, 4}, {1, 2}}},
    {"reverse transfer tall turns", kFamily4, false, kTall, {{5, 3, 1}, {6, 4, 2}}},
    {"reverse transfer tall turned", kFamily4, true, kTall, {{2, 4, 6}, {1, 3, 5}}},
};

TEST(PlaneRotation, PutsEveryPixelWhereTheFamilyAndFlagSay) {
    for (const RotationCase& test : kCases) {
        SCOPED_TRACE(test.name);
        TestPlane source(test.source);
        TestPlane destination(static_cast<LONG>(test.expected[0].size()),
                              static_cast<LONG>(test.expected.size()), 1, 0xEE);
        const PlaneRotation rotation =
            RotationOf(test.family, test.rotate180, static_cast<LONG>(test.source[0].size()),
                       static_cast<LONG>(test.source.size()));
        ASSERT_TRUE(RotatePlane(rotation, destination.View(), source.View()));
        EXPECT_EQ(destination.Rows(), test.expected);
    }
}

TEST(PlaneRotation, RefusesADestinationOfAnotherShape) {
    TestPlane source(kWide);
    TestPlane unturned(3, 2, 1, 0xEE);
    const PlaneRotation rotation = RotationOf(kFamily3, false, 3, 2);
    EXPECT_FALSE(RotatePlane(rotation, unturned.View(), source.View()));
    EXPECT_EQ(unturned.Rows(), PlaneRows(2, std::vector<BYTE>(3, 0xEE)));
    TestPlane tallSource(kTall);
    TestPlane destination(2, 3);
    EXPECT_FALSE(RotatePlane(rotation, destination.View(), tallSource.View()));
}

}  // namespace
