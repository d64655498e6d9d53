#include "gdi_engine/path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "gdi_engine/brush.h"
#include "gdi_engine/clip_region.h"
#include "gdi_engine/wide_path.h"
#include "gdi_engine/xform.h"
#include "test_bitmaps.h"

using namespace platform::gdi;
using gdi_test::Bitmap;
using gdi_test::Pixel;

namespace {

constexpr MIX kCopyPen = R2_COPYPEN | R2_COPYPEN << 8;

POINTFIX Fix(double x, double y) {
    return {static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))};
}

BRUSHOBJ SolidBrush(ULONG value) {
    BRUSHOBJ brush{};
    brush.iSolidColor = value;
    return brush;
}

std::set<std::pair<LONG, LONG>> PixelsDifferentFrom(const SURFOBJ& surface, ULONG background) {
    std::set<std::pair<LONG, LONG>> pixels;
    for (LONG y = 0; y < surface.sizlBitmap.cy; ++y) {
        for (LONG x = 0; x < surface.sizlBitmap.cx; ++x) {
            if (Pixel(surface, x, y) != background)
                pixels.insert({x, y});
        }
    }
    return pixels;
}

// A five-pointed star drawn in one stroke: its inner pentagon is wound twice.
Path Star(double centreX, double centreY, double radius) {
    Path star;
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        const POINTFIX p =
            Fix(centreX + radius * std::cos(angle), centreY + radius * std::sin(angle));
        i == 0 ? star.MoveTo(p) : star.LineTo(p);
    }
    star.CloseFigure();
    return star;
}

TEST(Paths, EnumerationGivesRunsOfOneKindPerFigure) {
    Path path;
    path.MoveTo(Fix(1, 1));
    path.LineTo(Fix(5, 1));
    path.LineTo(Fix(5, 5));
    path.BezierTo(Fix(6, 6), Fix(7, 6), Fix(8, 5));
    path.CloseFigure();
    path.LineTo(Fix(0.5, 9));
    EXPECT_EQ(path.cCurves, 4u);
    EXPECT_EQ(path.fl, static_cast<FLONG>(PO_BEZIERS));
    struct Expected {
        FLONG flags;
        ULONG count;
    };
    const Expected expected[] = {
        {PD_BEGINSUBPATH | PD_RESETSTYLE, 3},
        {PD_BEZIERS | PD_ENDSUBPATH | PD_CLOSEFIGURE, 3},
        {PD_BEGINSUBPATH | PD_RESETSTYLE | PD_ENDSUBPATH, 2},
    };
    PATHOBJ_vEnumStart(&path);
    PATHDATA data;
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(PATHOBJ_bEnum(&path, &data), i + 1 < std::size(expected));
        EXPECT_EQ(data.flags, expected[i].flags) << i;
        EXPECT_EQ(data.count, expected[i].count) << i;
    }
    EXPECT_EQ(data.pptfx[0].x, 16);  // the closed figure's start begins the next figure
    RECTFX bounds;
    PATHOBJ_vGetBounds(&path, &bounds);
    EXPECT_EQ(bounds.xRight, 8 * 16);
    EXPECT_EQ(bounds.yBottom, 9 * 16);
}

TEST(Paths, FillRuleDecidesTheStarsCentre) {
    struct Case {
        FLONG mode;
        bool centreFilled;
    };
    for (const Case c : {Case{FP_ALTERNATEMODE, false}, Case{FP_WINDINGMODE, true}}) {
        SCOPED_TRACE(c.mode);
        auto target = Bitmap(64, 64, BMF_8BPP);
        Path star = Star(32, 32, 30);
        BRUSHOBJ brush = SolidBrush(5);
        ASSERT_TRUE(
            EngFillPath(&target->object, &star, nullptr, &brush, nullptr, kCopyPen, c.mode));
        EXPECT_EQ(Pixel(target->object, 32, 32), c.centreFilled ? 5u : 0u);
        EXPECT_EQ(Pixel(target->object, 32, 5), 5u);   // the top point
        EXPECT_EQ(Pixel(target->object, 32, 60), 0u);  // between the lower points
        EXPECT_EQ(Pixel(target->object, 2, 2), 0u);
    }
}

TEST(Paths, FilledRectangleTakesPixelsWithCentresOnTopAndLeftEdges) {
    auto target = Bitmap(16, 16, BMF_1BPP);
    Path box;
    box.MoveTo(Fix(2, 3));
    box.LineTo(Fix(10, 3));
    box.LineTo(Fix(10, 7));
    box.LineTo(Fix(2, 7));
    BRUSHOBJ brush = SolidBrush(1);
    ASSERT_TRUE(
        EngFillPath(&target->object, &box, nullptr, &brush, nullptr, kCopyPen, FP_ALTERNATEMODE));
    std::set<std::pair<LONG, LONG>> expected;
    for (LONG y = 3; y < 7; ++y) {
        for (LONG x = 2; x < 10; ++x)
            expected.insert({x, y});
    }
    EXPECT_EQ(PixelsDifferentFrom(target->object, 0), expected);
}

TEST(Paths, MixCombinesBrushAndDestination) {
    struct Case {
        ULONG rop2;
        ULONG expected;  // brush 0b1100 over destination 0b1010
    };
    const Case cases[] = {{R2_COPYPEN, 0xC},  {R2_XORPEN, 0x6}, {R2_MASKPEN, 0x8},
                          {R2_MERGEPEN, 0xE}, {R2_NOT, 0x5},    {R2_NOP, 0xA},
                          {R2_BLACK, 0x0},    {R2_WHITE, 0xF},  {R2_MASKPENNOT, 0x4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop2);
        auto target = Bitmap(8, 8, BMF_4BPP);
        gdi_test::Fill(target->object, 0xA);
        Path box;
        box.MoveTo(Fix(2, 2));
        box.LineTo(Fix(6, 2));
        box.LineTo(Fix(6, 6));
        box.LineTo(Fix(2, 6));
        BRUSHOBJ brush = SolidBrush(0xC);
        ASSERT_TRUE(EngFillPath(&target->object, &box, nullptr, &brush, nullptr,
                                c.rop2 | R2_NOP << 8, FP_ALTERNATEMODE));
        EXPECT_EQ(Pixel(target->object, 3, 3), c.expected);
        EXPECT_EQ(Pixel(target->object, 1, 1), 0xAu);
    }
}

TEST(Paths, CosmeticFiguresLightEveryOutlinePixelOnce) {
    auto target = Bitmap(16, 16, BMF_8BPP);
    Path outline;
    outline.MoveTo(Fix(2, 2));
    outline.LineTo(Fix(9, 2));
    outline.LineTo(Fix(9, 6));
    outline.LineTo(Fix(2, 6));
    outline.CloseFigure();
    outline.MoveTo(Fix(1, 10));
    outline.LineTo(Fix(7, 13));
    BRUSHOBJ brush = SolidBrush(0xFF);
    LINEATTRS cosmetic{};
    cosmetic.elWidth.l = 1;
    ASSERT_TRUE(EngStrokePath(&target->object, &outline, nullptr, nullptr, &brush, nullptr,
                              &cosmetic, R2_XORPEN | R2_XORPEN << 8));
    std::set<std::pair<LONG, LONG>> expected;
    for (LONG x = 2; x <= 9; ++x)
        expected.insert({x, 2}), expected.insert({x, 6});
    for (LONG y = 3; y <= 5; ++y)
        expected.insert({2, y}), expected.insert({9, y});
    // Right and down: the exact halves at x 2, 4 and 6 keep y.
    const std::pair<LONG, LONG> diagonal[] = {{1, 10}, {2, 10}, {3, 11}, {4, 11}, {5, 12}, {6, 12}};
    expected.insert(std::begin(diagonal), std::end(diagonal));
    EXPECT_EQ(PixelsDifferentFrom(target->object, 0), expected);
    for (const auto& [x, y] : expected)
        EXPECT_EQ(Pixel(target->object, x, y), 0xFFu);
}

TEST(Paths, CosmeticStylesCountPixels) {
    struct Case {
        FLONG flags;
        std::vector<LONG> style;
        std::string lit;  // pixels 0 to 11 of the line
    };
    const Case cases[] = {
        {0, {3, 2}, "###..###..##"},
        {LA_STARTGAP, {3, 2}, "...##...##.."},
        {0, {3}, "###...###..."},
        {LA_STARTGAP, {2, 1, 3}, "..#...##.###"},
        {LA_ALTERNATE, {}, "#.#.#.#.#.#."},
        {LA_ALTERNATE | LA_STARTGAP, {}, ".#.#.#.#.#.#"},
        {0, {}, "############"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lit);
        auto target = Bitmap(14, 3, BMF_1BPP);
        std::vector<FLOAT_LONG> style(c.style.size());
        for (size_t i = 0; i < style.size(); ++i)
            style[i].l = c.style[i];
        LINEATTRS line{};
        line.fl = c.flags;
        line.cstyle = static_cast<ULONG>(style.size());
        line.pstyle = style.empty() ? nullptr : style.data();
        Path path;
        path.MoveTo(Fix(0, 1));
        path.LineTo(Fix(12, 1));
        BRUSHOBJ brush = SolidBrush(1);
        ASSERT_TRUE(EngStrokePath(&target->object, &path, nullptr, nullptr, &brush, nullptr, &line,
                                  kCopyPen));
        EXPECT_EQ(gdi_test::RowPattern(target->object, 1, 12), c.lit);
        EXPECT_EQ(Pixel(target->object, 12, 1), 0u);
    }
}

using Pixels = std::vector<std::pair<LONG, LONG>>;

Pixels LitPixels(const SURFOBJ& surface) {
    const auto lit = PixelsDifferentFrom(surface, 0);
    return {lit.begin(), lit.end()};
}

Pixels Sorted(Pixels pixels) {
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}

// Four steps with a minor delta of 2: steps 1 and 3 fall on exact halves.
TEST(CosmeticLines, ExactHalvesStepOnlyForXMajorUpAndYMajorLeft) {
    struct Case {
        const char* direction;
        POINTL to;
        Pixels lit;
    };
    const Case cases[] = {
        {"x-major right and down", {8, 6}, {{4, 4}, {5, 4}, {6, 5}, {7, 5}}},
        {"x-major left and down", {0, 6}, {{4, 4}, {3, 4}, {2, 5}, {1, 5}}},
        {"x-major right and up", {8, 2}, {{4, 4}, {5, 3}, {6, 3}, {7, 2}}},
        {"x-major left and up", {0, 2}, {{4, 4}, {3, 3}, {2, 3}, {1, 2}}},
        {"y-major down and right", {6, 8}, {{4, 4}, {4, 5}, {5, 6}, {5, 7}}},
        {"y-major up and right", {6, 0}, {{4, 4}, {4, 3}, {5, 2}, {5, 1}}},
        {"y-major down and left", {2, 8}, {{4, 4}, {3, 5}, {3, 6}, {2, 7}}},
        {"y-major up and left", {2, 0}, {{4, 4}, {3, 3}, {3, 2}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        for (const bool asPath : {false, true}) {
            auto target = Bitmap(9, 9, BMF_8BPP);
            BRUSHOBJ brush = SolidBrush(1);
            if (asPath) {
                Path path;
                path.MoveTo(Fix(4, 4));
                path.LineTo(Fix(c.to.x, c.to.y));
                LINEATTRS cosmetic{};
                ASSERT_TRUE(EngStrokePath(&target->object, &path, nullptr, nullptr, &brush, nullptr,
                                          &cosmetic, kCopyPen));
            } else {
                ASSERT_TRUE(EngLineTo(&target->object, nullptr, &brush, 4, 4, c.to.x, c.to.y,
                                      nullptr, kCopyPen));
            }
            EXPECT_EQ(LitPixels(target->object), Sorted(c.lit)) << (asPath ? "path" : "LineTo");
        }
    }
}

// From (100, 100) the minor coordinate of these four lines stays on every one of its 50 halves.
TEST(CosmeticLines, LongHalfSlopeLinesKeepTheirMinorCoordinateOnEveryHalf) {
    struct Case {
        const char* direction;
        POINTL to;
        POINTL major, minor;  // one step along each axis, in pixels
    };
    const Case cases[] = {
        {"x-major right and down", {200, 150}, {1, 0}, {0, 1}},
        {"x-major left and down", {0, 150}, {-1, 0}, {0, 1}},
        {"y-major down and right", {150, 200}, {0, 1}, {1, 0}},
        {"y-major up and right", {150, 0}, {0, -1}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        auto target = Bitmap(210, 210, BMF_1BPP);
        BRUSHOBJ brush = SolidBrush(1);
        ASSERT_TRUE(EngLineTo(&target->object, nullptr, &brush, 100, 100, c.to.x, c.to.y, nullptr,
                              kCopyPen));
        Pixels expected;
        for (LONG i = 0; i < 100; ++i) {
            expected.push_back(
                {100 + i * c.major.x + i / 2 * c.minor.x, 100 + i * c.major.y + i / 2 * c.minor.y});
        }
        EXPECT_EQ(LitPixels(target->object), Sorted(expected));
    }
}

// Lines reaching far outside the surface show the pixels the whole line would light there.
TEST(CosmeticLines, LinesOfAnyLengthDrawTheirVisiblePart) {
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    struct Case {
        const char* name;
        POINTL from, to;
        Pixels lit;
    };
    Pixels row, column, diagonal;
    for (LONG i = 0; i < 10; ++i) {
        row.push_back({i, 5});
        column.push_back({3, i});
        diagonal.push_back({i, i});
    }
    const Case cases[] = {
        {"whole LONG range across", {kMin, 5}, {kMax, 5}, row},
        {"backwards across", {kMax, 5}, {kMin, 5}, row},
        {"down the whole range", {3, kMin}, {3, kMax}, column},
        {"diagonal", {-1000000000, -1000000000}, {1000000000, 1000000000}, diagonal},
        {"from far away into the surface", {kMin, 5}, {6, 5}, Pixels(row.begin(), row.begin() + 6)},
        {"far away without crossing", {kMin, kMin}, {kMin + 7, kMax}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = Bitmap(10, 10, BMF_8BPP);
        BRUSHOBJ brush = SolidBrush(1);
        ASSERT_TRUE(EngLineTo(&target->object, nullptr, &brush, c.from.x, c.from.y, c.to.x, c.to.y,
                              nullptr, kCopyPen));
        EXPECT_EQ(LitPixels(target->object), Sorted(c.lit));
    }
}

TEST(CosmeticLines, StyleCountsThePixelsOutsideTheSurface) {
    auto target = Bitmap(14, 3, BMF_1BPP);
    FLOAT_LONG style[2];
    style[0].l = 3;
    style[1].l = 2;
    LINEATTRS line{};
    line.cstyle = 2;
    line.pstyle = style;
    Path path;
    path.MoveTo(Fix(-100, 1));
    path.LineTo(Fix(12, 1));
    BRUSHOBJ brush = SolidBrush(1);
    ASSERT_TRUE(
        EngStrokePath(&target->object, &path, nullptr, nullptr, &brush, nullptr, &line, kCopyPen));
    // Pixel x is step x + 100 of the style.
    EXPECT_EQ(gdi_test::RowPattern(target->object, 1, 12), "###..###..##");
}

TEST(Paths, GeometricDashesAlternateFromTheFirstLengthOrItsGap) {
    struct Case {
        FLONG flags;
        std::vector<float> style;
        std::string lit;  // pixels 0 to 11 of the line
    };
    const Case cases[] = {
        {0, {4, 2}, "####..####.."},
        {LA_STARTGAP, {4, 2}, "....##....##"},
        {0, {3}, "###...###..."},
        {LA_STARTGAP, {2, 1, 3}, "..#...##.###"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lit);
        auto target = Bitmap(14, 4, BMF_1BPP);
        std::vector<FLOAT_LONG> style(c.style.size());
        for (size_t i = 0; i < style.size(); ++i)
            style[i].e = c.style[i];
        LINEATTRS line{};
        line.fl = LA_GEOMETRIC | c.flags;
        line.iEndCap = ENDCAP_BUTT;
        line.iJoin = JOIN_MITER;  // cairo closes one-pixel gaps of wide lines with other joins
        line.elWidth.e = 2.0f;
        line.eMiterLimit = 10.0f;
        line.cstyle = static_cast<ULONG>(style.size());
        line.pstyle = style.data();
        Path path;
        path.MoveTo(Fix(-0.25, 1));  // dash ends between pixel centres
        path.LineTo(Fix(11.75, 1));
        BRUSHOBJ brush = SolidBrush(1);
        ASSERT_TRUE(EngStrokePath(&target->object, &path, nullptr, nullptr, &brush, nullptr, &line,
                                  kCopyPen));
        EXPECT_EQ(gdi_test::RowPattern(target->object, 1, 12), c.lit);
    }
}

TEST(Paths, LineToExcludesItsLastPixelAndHonoursTheClip) {
    auto target = Bitmap(12, 4, BMF_24BPP);
    BRUSHOBJ brush = SolidBrush(0x123456);
    const RECTL visible[] = {{0, 0, 3, 4}, {5, 0, 12, 4}};
    ClipRegion clip(visible);
    ASSERT_TRUE(EngLineTo(&target->object, &clip, &brush, 1, 1, 9, 1, nullptr, kCopyPen));
    std::set<std::pair<LONG, LONG>> expected = {{1, 1}, {2, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}};
    EXPECT_EQ(PixelsDifferentFrom(target->object, 0), expected);
}

// Everything a card may hold: a wide dashed curve with a miter join, a styled cosmetic line
// and a filled star, drawn through a clip with holes.
std::set<std::pair<LONG, LONG>> DrawnPixels(ULONG format, ULONG background, ULONG colour) {
    auto target = Bitmap(120, 90, format);
    gdi_test::Fill(target->object, background);
    const RECTL visible[] = {{0, 0, 120, 40}, {0, 40, 50, 90}, {60, 45, 120, 90}};
    ClipRegion clip(visible);
    BRUSHOBJ brush = SolidBrush(colour);
    Path curve;
    curve.MoveTo(Fix(10.3, 80.7));
    curve.BezierTo(Fix(30, 5), Fix(70.25, 5), Fix(110, 70));
    curve.LineTo(Fix(60, 85.5));
    FLOAT_LONG dashes[] = {{12.0f}, {5.0f}};
    LINEATTRS wide{};
    wide.fl = LA_GEOMETRIC;
    wide.iJoin = JOIN_MITER;
    wide.iEndCap = ENDCAP_SQUARE;
    wide.elWidth.e = 4.0f;
    wide.eMiterLimit = 10.0f;
    wide.cstyle = 2;
    wide.pstyle = dashes;
    const Xform pen({1.0f, 0.0f, 0.3f, 1.5f, 0, 0});
    EXPECT_TRUE(EngStrokePath(&target->object, &curve, &clip, const_cast<Xform*>(&pen), &brush,
                              nullptr, &wide, kCopyPen));
    FLOAT_LONG dots[1];
    dots[0].l = 3;
    LINEATTRS styled{};
    styled.cstyle = 1;
    styled.pstyle = dots;
    Path zigzag;
    zigzag.MoveTo(Fix(5, 5));
    zigzag.LineTo(Fix(100, 30));
    zigzag.LineTo(Fix(20, 60));
    EXPECT_TRUE(EngStrokePath(&target->object, &zigzag, &clip, nullptr, &brush, nullptr, &styled,
                              kCopyPen));
    Path star = Star(85, 65, 20);
    EXPECT_TRUE(
        EngFillPath(&target->object, &star, &clip, &brush, nullptr, kCopyPen, FP_ALTERNATEMODE));
    return PixelsDifferentFrom(target->object, background);
}

TEST(Paths, TransformsReportTheirKind) {
    struct Case {
        XFORML matrix;
        ULONG kind;
    };
    const Case cases[] = {{{1, 0, 0, 1, 0, 0}, GX_IDENTITY},
                          {{1, 0, 0, 1, 5, 0}, GX_OFFSET},
                          {{2, 0, 0, 1, 0, 0}, GX_SCALE},
                          {{1, 0.5f, 0, 1, 0, 0}, GX_GENERAL}};
    for (const Case& c : cases) {
        Xform xform(c.matrix);
        XFORML copy{};
        EXPECT_EQ(XFORMOBJ_iGetXform(&xform, &copy), c.kind);
        EXPECT_EQ(copy.eDx, c.matrix.eDx);
    }
}

// A pattern of one pixel paints like a solid brush of its value: the covered runs of a shape
// with holes and odd edges, under a clip, with copying and combining mixes.
TEST(Paths, SolidBrushesPaintLikeAOnePixelPattern) {
    const MIX mixes[] = {kCopyPen, R2_XORPEN | R2_XORPEN << 8, R2_MASKPEN | R2_NOP << 8,
                         R2_BLACK | R2_BLACK << 8};
    const RECTL clipRects[] = {{0, 0, 70, 23}, {5, 23, 61, 80}};
    ClipRegion clip(clipRects);
    for (ULONG format : {BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_24BPP, BMF_32BPP}) {
        const ULONG value = 0x5A3C96E1 & PixelValueMask(format);
        auto onePixel = Bitmap(1, 1, format);
        gdi_test::Fill(onePixel->object, value);
        const auto pattern = Brush::Pattern(onePixel->object, nullptr);
        BRUSHOBJ solid = SolidBrush(value);
        for (MIX mix : mixes) {
            SCOPED_TRACE(testing::Message() << "format " << format << " mix 0x" << std::hex << mix);
            auto bySolid = Bitmap(77, 80, format);
            auto byPattern = Bitmap(77, 80, format);
            gdi_test::FillWithNoise(bySolid->object, 8);
            gdi_test::FillWithNoise(byPattern->object, 8);
            for (auto [target, brush] :
                 {std::pair{&bySolid->object, &solid},
                  std::pair{&byPattern->object, static_cast<BRUSHOBJ*>(pattern.get())}}) {
                Path star = Star(37.3, 38.6, 36);
                ASSERT_TRUE(
                    EngFillPath(target, &star, &clip, brush, nullptr, mix, FP_ALTERNATEMODE));
            }
            for (LONG y = 0; y < 80; ++y) {
                for (LONG x = 0; x < 77; ++x)
                    ASSERT_EQ(Pixel(bySolid->object, x, y), Pixel(byPattern->object, x, y))
                        << x << "," << y;
            }
        }
    }
}

TEST(Paths, PageAndObjectMapGetTheSamePixels) {
    const auto page = DrawnPixels(BMF_24BPP, 0xFFFFFF, 0x000000);
    const auto map = DrawnPixels(BMF_8BPP, 0, 32);
    EXPECT_GT(page.size(), 1000u);
    EXPECT_EQ(page, map);
    for (const auto& [x, y] : page)
        ASSERT_FALSE(x >= 50 && x < 60 && y >= 40) << x << "," << y;
}

}  // namespace

namespace {

struct RecordOf {
    FLONG flags;
    std::vector<std::pair<FIX, FIX>> points;
    bool operator==(const RecordOf&) const = default;
};

std::vector<RecordOf> RecordsOf(const Path& path) {
    std::vector<RecordOf> records;
    for (const Path::Record& record : path.Records()) {
        RecordOf copy{record.flags, {}};
        for (const POINTFIX& point : record.points)
            copy.points.push_back({point.x, point.y});
        records.push_back(copy);
    }
    return records;
}

// Wide paths build their figures as paths do, and come over point for point when they stay
// near the area drawn on.
TEST(WidePaths, NearFiguresBecomeTheSamePathAsPathBuilds) {
    Path path;
    WidePath wide;
    const auto both = [&](auto call) {
        call(path);
        call(wide);
    };
    both([](auto& p) { p.MoveTo({16, 16}); });
    both([](auto& p) { p.MoveTo({32, 16}); });  // a lone start gives way
    both([](auto& p) { p.LineTo({64, 16}); });
    both([](auto& p) { p.BezierTo({80, 32}, {80, 48}, {64, 64}); });
    both([](auto& p) { p.CloseFigure(); });
    both([](auto& p) { p.LineTo({16, 80}); });  // starts at the closed figure's start
    both([](auto& p) { p.MoveTo({100, 100}); });
    both([](auto& p) { p.CloseFigure(); });  // a lone start is dropped
    both([](auto& p) { p.LineTo({120, 100}); });
    EXPECT_EQ(RecordsOf(EnginePath(wide, {0, 0, 8, 8}, false)), RecordsOf(path));
}

TEST(WidePaths, FarFiguresAreClippedToTheReachAroundTheArea) {
    constexpr int64_t kFar = int64_t{1} << 40;
    constexpr FIX kReach = kPathReach * 16;
    WidePath square;
    square.MoveTo({-kFar, -kFar});
    square.LineTo({kFar, -kFar});
    square.LineTo({kFar, kFar});
    square.LineTo({-kFar, kFar});
    square.CloseFigure();
    RECTFX bounds = EnginePath(square, {0, 0, 8, 8}, true).Bounds();
    EXPECT_EQ(bounds.xLeft, -kReach);
    EXPECT_EQ(bounds.yTop, -kReach);
    EXPECT_EQ(bounds.xRight, 8 * 16 + kReach);
    EXPECT_EQ(bounds.yBottom, 8 * 16 + kReach);

    WidePath line;
    line.MoveTo({-kFar, 48});
    line.LineTo({kFar, 48});
    line.LineTo({kFar, kFar});
    const Path clipped = EnginePath(line, {0, 0, 8, 8}, false);
    ASSERT_EQ(clipped.Records().size(), 1u);
    const auto& points = clipped.Records().front().points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, -kReach);
    EXPECT_EQ(points[1].x, 8 * 16 + kReach);
    EXPECT_EQ(points[1].y, 48);
}

}  // namespace
