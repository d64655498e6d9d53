// The Eng* calls with coordinates at the ends of the LONG range, as a driver may hand them on:
// each draws the part that lands on the bitmap (the sanitizer build runs these too).
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "gdi_engine/brush.h"
#include "gdi_engine/path.h"
#include "test_bitmaps.h"

using namespace platform::gdi;
using gdi_test::Bitmap;
using gdi_test::RowPattern;

namespace {

constexpr MIX kCopyPen = R2_COPYPEN | R2_COPYPEN << 8;
constexpr LONG kSide = 8;
using Rows = std::vector<std::string>;

Rows Picture(const SURFOBJ& surface) {
    Rows rows;
    for (LONG y = 0; y < kSide; ++y)
        rows.push_back(RowPattern(surface, y, kSide));
    return rows;
}

Rows Lit(std::initializer_list<LONG> rows) {
    Rows picture(kSide, std::string(kSide, '.'));
    for (const LONG y : rows)
        picture[y] = std::string(kSide, '#');
    return picture;
}

BRUSHOBJ Solid() {
    BRUSHOBJ brush{};
    brush.iSolidColor = 1;
    return brush;
}

Path Line(FIX y) {
    Path path;
    path.MoveTo({INT_MIN, y});
    path.LineTo({INT_MAX, y});
    return path;
}

TEST(ExtremeValues, PathsOfTheWholeRangeDrawTheirVisiblePart) {
    struct Case {
        const char* name;
        std::function<BOOL(SURFOBJ&)> draw;
        Rows picture;
    };
    const Case cases[] = {
        {"filled square of the whole range",
         [](SURFOBJ& target) {
             Path square;
             square.MoveTo({INT_MIN, INT_MIN});
             square.LineTo({INT_MAX, INT_MIN});
             square.LineTo({INT_MAX, INT_MAX});
             square.LineTo({INT_MIN, INT_MAX});
             BRUSHOBJ brush = Solid();
             return EngFillPath(&target, &square, nullptr, &brush, nullptr, kCopyPen,
                                FP_ALTERNATEMODE);
         },
         Lit({0, 1, 2, 3, 4, 5, 6, 7})},
        {"cosmetic line across the range",
         [](SURFOBJ& target) {
             Path line = Line(3 * 16);
             BRUSHOBJ brush = Solid();
             LINEATTRS cosmetic{};
             return EngStrokePath(&target, &line, nullptr, nullptr, &brush, nullptr, &cosmetic,
                                  kCopyPen);
         },
         Lit({3})},
        {"wide line across the range",
         [](SURFOBJ& target) {
             Path line = Line(3 * 16);
             BRUSHOBJ brush = Solid();
             LINEATTRS wide{};
             wide.fl = LA_GEOMETRIC;
             wide.iEndCap = ENDCAP_BUTT;
             wide.elWidth.e = 2.0f;
             wide.eMiterLimit = 10.0f;
             return EngStrokePath(&target, &line, nullptr, nullptr, &brush, nullptr, &wide,
                                  kCopyPen);
         },
         Lit({2, 3})},
        {"hatch with its origin at the ends of the range",
         [](SURFOBJ& target) {
             const auto hatch = Brush::Hatched(Hatch::Horizontal, 1, 0);
             POINTL origin{INT_MIN, INT_MAX};
             return EngPaint(&target, nullptr, hatch.get(), &origin, kCopyPen);
         },
         Lit({2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = Bitmap(kSide, kSide, BMF_1BPP);
        EXPECT_TRUE(c.draw(target->object));
        EXPECT_EQ(Picture(target->object), c.picture);
    }
}

TEST(ExtremeValues, BlitsMeasureTheirOffsetsInSixtyFourBits) {
    auto source = Bitmap(kSide, kSide, BMF_1BPP);
    gdi_test::FillWithNoise(source->object, 5);
    struct Case {
        const char* name;
        RECTL target;
        POINTL from;
        bool copied;
    };
    const Case cases[] = {
        {"whole range onto itself", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, true},
        {"source a whole range away",
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         {INT_MAX, INT_MAX},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = Bitmap(kSide, kSide, BMF_1BPP);
        RECTL area = c.target;
        POINTL from = c.from;
        ASSERT_TRUE(EngCopyBits(&target->object, &source->object, nullptr, nullptr, &area, &from));
        EXPECT_EQ(Picture(target->object), c.copied ? Picture(source->object) : Lit({}));
    }
}

// Destination pixel 0 lies 2^31 pixels into a stretch of 2^32 - 1: source pixel 1 of 2.
TEST(ExtremeValues, StretchAcrossTheWholeRangeTakesTheRightSourcePixel) {
    auto source = Bitmap(2, 1, BMF_1BPP);
    const ULONG values[] = {0, 1};
    WritePixels(source->object, 0, 0, 2, values);
    auto target = Bitmap(kSide, kSide, BMF_1BPP);
    RECTL to{INT_MIN, 0, INT_MAX, 1}, from{0, 0, 2, 1};
    ASSERT_TRUE(EngStretchBlt(&target->object, &source->object, nullptr, nullptr, nullptr, nullptr,
                              nullptr, &to, &from, nullptr, COLORONCOLOR));
    EXPECT_EQ(Picture(target->object), Lit({0}));
}

}  // namespace
