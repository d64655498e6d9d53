// Sides of colour and K: the page's K joins the K bitmap by the K-area mode, grey-image K is
// diffused first, and every line reaches the K copy and the colour planes.
#include "object_k_merge.h"

#include <gtest/gtest.h>

#include "error_diffusion.h"
#include "test_planes.h"

namespace {

constexpr LONG kWidth = 3;
constexpr LONG kHeight = 2;

struct SidePlanes {
    explicit SidePlanes(BYTE k)
        : kBitmap(kWidth, kHeight, 1, k),
          kCopy(kWidth, kHeight, 1, 0x11),
          cyan(kWidth, kHeight, 1, 0x11),
          magenta(kWidth, kHeight, 1, 0x11),
          yellow(kWidth, kHeight, 1, 0x11) {}
    ObjectKPlanes View() {
        return {kBitmap.View(), kCopy.View(), cyan.View(), magenta.View(), yellow.View()};
    }
    TestPlane kBitmap, kCopy, cyan, magenta, yellow;
};

// Cyan 10 x column, magenta 20 + row, yellow 30; K full in the middle column, 7 at (1, 2).
TestPlane ConvertedPage() {
    TestPlane page(kWidth, kHeight, 4);
    for (LONG row = 0; row < kHeight; ++row) {
        for (LONG column = 0; column < kWidth; ++column) {
            BYTE* pixel = page.At(row, column);
            pixel[0] = static_cast<BYTE>(10 * column);
            pixel[1] = static_cast<BYTE>(20 + row);
            pixel[2] = 30;
            pixel[3] = column == 1 ? 255 : row == 1 && column == 2 ? 7 : 0;
        }
    }
    return page;
}

TEST(ObjectKMerge, KAreaMode0MergesThePagesKAndEveryModeFillsThePlanes) {
    const struct {
        SHORT mode;
        PlaneRows k;
    } cases[] = {
        {0, {{100, 255, 100}, {100, 255, 7}}},
        {1, {{100, 100, 100}, {100, 100, 100}}},
        {2, {{100, 100, 100}, {100, 100, 100}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mode);
        TestPlane page = ConvertedPage();
        SidePlanes planes(100);
        ASSERT_TRUE(MergeObjectK(page.View(), planes.View(), test.mode, false));
        EXPECT_EQ(planes.kBitmap.Rows(), test.k);
        EXPECT_EQ(planes.kCopy.Rows(), test.k);
        EXPECT_EQ(planes.cyan.Rows(), (PlaneRows{{0, 10, 20}, {0, 10, 20}}));
        EXPECT_EQ(planes.magenta.Rows(), (PlaneRows{{20, 20, 20}, {21, 21, 21}}));
        EXPECT_EQ(planes.yellow.Rows(), (PlaneRows{{30, 30, 30}, {30, 30, 30}}));
    }
}

TEST(ObjectKMerge, GreyImageKIsDiffusedBeforeThePagesKJoins) {
    TestPlane page = ConvertedPage();
    SidePlanes planes(128);
    TestPlane diffused(kWidth, kHeight, 1, 128);
    ErrorDiffuse(diffused.View());
    PlaneRows expected = diffused.Rows();
    expected[0][1] = expected[1][1] = 255;
    expected[1][2] = 7;
    ASSERT_TRUE(MergeObjectK(page.View(), planes.View(), 0, true));
    EXPECT_EQ(planes.kBitmap.Rows(), expected);
    EXPECT_EQ(planes.kCopy.Rows(), expected);
}

TEST(ObjectKMerge, RefusesPlanesOfAnotherSize) {
    TestPlane page = ConvertedPage();
    SidePlanes planes(100);
    TestPlane narrow(kWidth - 1, kHeight, 1, 0x11);
    ObjectKPlanes view = planes.View();
    view.yellow = narrow.View();
    EXPECT_FALSE(MergeObjectK(page.View(), view, 0, true));
    EXPECT_EQ(planes.kBitmap.Rows(), PlaneRows(kHeight, std::vector<BYTE>(kWidth, 100)));
    EXPECT_EQ(planes.cyan.Rows(), PlaneRows(kHeight, std::vector<BYTE>(kWidth, 0x11)));
}

}  // namespace
