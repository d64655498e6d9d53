// K-only sides: white pages leave the K panel blank, the side's method chooses between error
// diffusion and ordered dither, and planes that do not fit the rotation are refused.
#include "k_only_dither.h"

#include <gtest/gtest.h>

#include "k_decision.h"
#include "model_table.h"
#include "test_planes.h"

namespace {

constexpr BYTE kNoDot = 255;
constexpr BYTE kNoInk = 0;

// A K-only side as converted: the page, all of one grey, and its K bitmap of grey values in
// the printer's orientation.
struct KOnlySide {
    KOnlySide(bool reverseTransfer, LONG width, LONG height, BYTE grey)
        : rotation(RotationOf(reverseTransfer ? kFamily4 : kFamily3, false, width, height)),
          page(width, height, 3, grey),
          k(rotation.width, rotation.height, 1, KOnlyGrey(reverseTransfer, grey, grey, grey)) {}
    PlaneRotation rotation;
    TestPlane page;
    TestPlane k;
};

TEST(KOnlyDither, WhitePagesGiveNoDots) {
    struct Case {
        const char* name;
        bool reverseTransfer;
        bool orderedDither;
        BYTE blank;
    } const cases[] = {
        {"card printer, error diffusion", false, false, kNoDot},
        {"card printer, ordered dither", false, true, kNoDot},
        {"reverse transfer, ordered dither", true, true, kNoInk},
        {"reverse transfer, error diffusion", true, false, kNoInk},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        KOnlySide side(test.reverseTransfer, 24, 16, 255);
        ASSERT_TRUE(DitherKOnly(side.k.View(), side.page.View(), side.rotation,
                                test.reverseTransfer, test.orderedDither));
        for (const std::vector<BYTE>& row : side.k.Rows()) {
            ASSERT_EQ(row, std::vector<BYTE>(row.size(), test.blank));
        }
    }
}

// Portrait card page: the K bitmap lies as the page does. Half grey has darkness 127: the pattern
// 88 ff 00 ff 22 ff 00 ff sets row 0 of columns 0 and 1 and leaves row 1 of column 0 and row 0 of
// column 2 clear.
TEST(KOnlyDither, TheSidesMethodChoosesOrderedDitherOrErrorDiffusion) {
    KOnlySide ordered(false, 16, 24, 128);
    ASSERT_TRUE(DitherKOnly(ordered.k.View(), ordered.page.View(), ordered.rotation, false, true));
    EXPECT_EQ(*ordered.k.At(0, 0), 0);
    EXPECT_EQ(*ordered.k.At(0, 1), 0);
    EXPECT_EQ(*ordered.k.At(1, 0), kNoDot);
    EXPECT_EQ(*ordered.k.At(0, 2), kNoDot);

    KOnlySide diffused(false, 16, 24, 128);
    KOnlySide again(false, 16, 24, 128);
    ASSERT_TRUE(
        DitherKOnly(diffused.k.View(), diffused.page.View(), diffused.rotation, false, false));
    ASSERT_TRUE(DitherKOnly(again.k.View(), again.page.View(), again.rotation, false, false));
    EXPECT_EQ(diffused.k.Rows(), again.k.Rows());
    EXPECT_NE(diffused.k.Rows(), ordered.k.Rows());
}

TEST(KOnlyDither, RefusesPlanesThatDoNotFitTheRotation) {
    for (bool orderedDither : {false, true}) {
        KOnlySide side(false, 16, 24, 128);
        TestPlane tooSmall(15, 24, 1, 128);
        EXPECT_FALSE(
            DitherKOnly(tooSmall.View(), side.page.View(), side.rotation, false, orderedDither));
        EXPECT_EQ(tooSmall.Rows(), PlaneRows(24, std::vector<BYTE>(15, 128)));
    }
}

}  // namespace
