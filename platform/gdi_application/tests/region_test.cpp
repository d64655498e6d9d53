// Regions as rectangle lists: CombineRgn's operations and the region's complexity.
#include "gdi_engine/region.h"

#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

using platform::gdi::Region;

namespace {

std::vector<RECT> Rects(const Region& region) {
    return region.Rects();
}

bool Same(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const RECT& x, const RECT& y) {
               return x.left == y.left && x.top == y.top && x.right == y.right &&
                      x.bottom == y.bottom;
           });
}

}  // namespace

TEST(Region, CombinesTwoOverlappingRectanglesIntoBands) {
    const Region a(RECT{0, 0, 20, 20});
    const Region b(RECT{10, 10, 30, 30});
    struct Case {
        int mode;
        std::vector<RECT> expected;
    };
    const Case cases[] = {
        {RGN_AND, {{10, 10, 20, 20}}},
        {RGN_OR, {{0, 0, 20, 10}, {0, 10, 30, 20}, {10, 20, 30, 30}}},
        {RGN_XOR, {{0, 0, 20, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {10, 20, 30, 30}}},
        {RGN_DIFF, {{0, 0, 20, 10}, {0, 10, 10, 20}}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(Rects(Region::Combine(a, b, c.mode)), c.expected)) << "mode " << c.mode;
}

TEST(Region, JoinsBandsWithTheSameSpans) {
    const Region top(RECT{0, 0, 10, 5});
    const Region bottom(RECT{0, 5, 10, 9});
    EXPECT_TRUE(Same(Rects(Region::Combine(top, bottom, RGN_OR)), {{0, 0, 10, 9}}));
}

TEST(Region, CombineRgnAnswersTheComplexityOfTheResult) {
    const HRGN a = CreateRectRgn(0, 0, 20, 20);
    const HRGN b = CreateRectRgn(30, 0, 40, 20);
    const HRGN result = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(result, a, b, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(result, a, b, RGN_OR), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetRgnBox(result, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(CombineRgn(result, a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(result, a, nullptr, RGN_OR), ERROR);
    for (const HRGN region : {a, b, result})
        EXPECT_TRUE(DeleteObject(region));
}
