#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "gdi_engine/brush.h"
#include "gdi_engine/clip_region.h"
#include "gdi_engine/device_handles.h"
#include "gdi_engine/palette.h"
#include "gdi_engine/xlate.h"
#include "test_bitmaps.h"

using namespace platform::gdi;
using gdi_test::Bitmap;
using gdi_test::Pixel;

namespace {

// The ROP3 truth table applied bit by bit.
ULONG ReferenceRop3(BYTE rop3, ULONG p, ULONG s, ULONG d, ULONG valueMask) {
    ULONG result = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const int index = ((p >> bit) & 1) << 2 | ((s >> bit) & 1) << 1 | ((d >> bit) & 1);
        result |= static_cast<ULONG>((rop3 >> index) & 1) << bit;
    }
    return result & valueMask;
}

class RopOnFormat : public testing::TestWithParam<ULONG> {};

TEST_P(RopOnFormat, EveryPixelFollowsTheRop4WithBrushSourceAndMask) {
    const ULONG format = GetParam();
    const ULONG valueMask = PixelValueMask(format);
    const ROP4 rops[] = {0xCCCC, 0xF0F0, 0x5A5A, 0xAACC,    0x8888,
                         0x6666, 0xB8B8, 0xCCAA, 0x00EA02E9};
    auto source = Bitmap(24, 20, format);
    auto mask = Bitmap(30, 30, BMF_1BPP);
    auto pattern = Bitmap(3, 5, format);
    gdi_test::FillWithNoise(source->object, 1);
    gdi_test::FillWithNoise(mask->object, 2);
    gdi_test::FillWithNoise(pattern->object, 3);
    const auto brush = Brush::Pattern(pattern->object, nullptr);
    for (ROP4 rop4 : rops) {
        SCOPED_TRACE(testing::Message() << "rop4 0x" << std::hex << rop4);
        auto target = Bitmap(40, 30, format);
        auto before = Bitmap(40, 30, format);
        gdi_test::FillWithNoise(target->object, 4);
        gdi_test::FillWithNoise(before->object, 4);
        RECTL area{5, 3, 25, 19};
        POINTL sourceAt{2, 1}, maskAt{7, 9}, brushOrigin{1, 2};
        ASSERT_TRUE(EngBitBlt(&target->object, &source->object, &mask->object, nullptr, nullptr,
                              &area, &sourceAt, &maskAt, brush.get(), &brushOrigin, rop4));
        const BYTE fore = rop4 > 0xFFFF ? 0xEA : BYTE(rop4);
        const BYTE back = rop4 > 0xFFFF ? 0xEA : BYTE(rop4 >> 8);
        for (LONG y = 0; y < 30; ++y) {
            for (LONG x = 0; x < 40; ++x) {
                const ULONG d = Pixel(before->object, x, y);
                ULONG expected = d;
                if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
                    const LONG dx = x - area.left, dy = y - area.top;
                    const ULONG s = Pixel(source->object, sourceAt.x + dx, sourceAt.y + dy);
                    const bool selected = Pixel(mask->object, maskAt.x + dx, maskAt.y + dy);
                    const ULONG p = Pixel(pattern->object, (x - 1 + 3) % 3, (y - 2 + 5) % 5);
                    expected = ReferenceRop3(selected ? fore : back, p, s, d, valueMask);
                }
                ASSERT_EQ(Pixel(target->object, x, y), expected) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RopOnFormat,
                         testing::Values(BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_24BPP,
                                         BMF_32BPP));

// Solid brushes and plain copies under a clip of several rectangles: fills with one value,
// copies of the source's bytes, masks that keep the destination and pixel-wise operations.
TEST_P(RopOnFormat, SolidBrushesAndCopiesFollowTheRop4InsideTheClip) {
    const ULONG format = GetParam();
    const ULONG valueMask = PixelValueMask(format);
    struct Case {
        ROP4 rop4;
        bool masked;
    };
    const Case cases[] = {{0xF0F0, false}, {0x0000, false}, {0xFFFF, false}, {0x00CC0020, false},
                          {0x5A5A, false}, {0x6666, false}, {0xAAF0, true},  {0xAACC, true},
                          {0xF0AA, true},  {0xCCF0, true},  {0xAA66, true}};
    auto source = Bitmap(45, 33, format);
    auto mask = Bitmap(50, 40, BMF_1BPP);
    gdi_test::FillWithNoise(source->object, 5);
    gdi_test::FillWithNoise(mask->object, 6);
    const RECTL clipRects[] = {{0, 0, 13, 9}, {17, 2, 38, 11}, {3, 12, 41, 30}};
    ClipRegion clip(clipRects);
    BRUSHOBJ brush{};
    brush.iSolidColor = 0xA5C3E1F7;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rop4 0x" << std::hex << c.rop4);
        auto target = Bitmap(44, 32, format);
        auto before = Bitmap(44, 32, format);
        gdi_test::FillWithNoise(target->object, 7);
        gdi_test::FillWithNoise(before->object, 7);
        RECTL area{1, 1, 40, 29};
        POINTL sourceAt{3, 2}, maskAt{9, 5};
        ASSERT_TRUE(EngBitBlt(&target->object, &source->object, c.masked ? &mask->object : nullptr,
                              &clip, nullptr, &area, &sourceAt, &maskAt, &brush, nullptr, c.rop4));
        const BYTE fore = c.rop4 > 0xFFFF ? BYTE(c.rop4 >> 16) : BYTE(c.rop4);
        const BYTE back = c.rop4 > 0xFFFF ? fore : BYTE(c.rop4 >> 8);
        for (LONG y = 0; y < 32; ++y) {
            for (LONG x = 0; x < 44; ++x) {
                const bool clipped =
                    std::none_of(std::begin(clipRects), std::end(clipRects), [&](const RECTL& r) {
                        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    });
                const ULONG d = Pixel(before->object, x, y);
                ULONG expected = d;
                if (!clipped && x >= area.left && x < area.right && y >= area.top &&
                    y < area.bottom) {
                    const LONG dx = x - area.left, dy = y - area.top;
                    const ULONG s = Pixel(source->object, sourceAt.x + dx, sourceAt.y + dy);
                    const bool selected =
                        !c.masked || Pixel(mask->object, maskAt.x + dx, maskAt.y + dy);
                    expected =
                        ReferenceRop3(selected ? fore : back, brush.iSolidColor, s, d, valueMask);
                }
                ASSERT_EQ(Pixel(target->object, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(BitBlt, IndexedSourcesTranslateToRgbPage) {
    struct Case {
        ULONG format;
        std::vector<ULONG> colors;
    };
    const Case cases[] = {
        {BMF_1BPP, {0x000000, 0xFFFFFF}},
        {BMF_4BPP,
         {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x808080, 0xABCDEF, 0x010203, 0xFFFFFF, 0x111111,
          0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777, 0x888888}},
        {BMF_8BPP,
         [] {
             std::vector<ULONG> ramp;
             for (ULONG i = 0; i < 256; ++i)
                 ramp.push_back(i | (255 - i) << 8 | (i / 2) << 16);
             return ramp;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        auto source = Bitmap(16, 16, c.format);
        gdi_test::FillWithNoise(source->object, 7);
        auto page = Bitmap(16, 16, BMF_24BPP);
        const auto xlate = MakeXlate(Palette::Indexed(c.colors), Palette::Rgb());
        EXPECT_TRUE(xlate->flXlate & XO_TABLE);
        RECTL area{0, 0, 16, 16};
        POINTL origin{0, 0};
        ASSERT_TRUE(
            EngCopyBits(&page->object, &source->object, nullptr, xlate.get(), &area, &origin));
        for (LONG y = 0; y < 16; ++y) {
            const auto* bytes =
                static_cast<const BYTE*>(page->object.pvScan0) + y * page->object.lDelta;
            for (LONG x = 0; x < 16; ++x) {
                const ULONG color = c.colors[Pixel(source->object, x, y)];
                ASSERT_EQ(bytes[3 * x], color & 0xFF);
                ASSERT_EQ(bytes[3 * x + 1], (color >> 8) & 0xFF);
                ASSERT_EQ(bytes[3 * x + 2], (color >> 16) & 0xFF);
            }
        }
    }
}

TEST(BitBlt, TranslatesBetweenRgbOrdersAndToNearestIndex) {
    auto bgr = Bitmap(2, 1, BMF_24BPP);
    auto rgb = Bitmap(2, 1, BMF_24BPP);
    auto indexed = Bitmap(2, 1, BMF_8BPP);
    const ULONG values[] = {0x00102030, 0x00F0E0D0};
    WritePixels(bgr->object, 0, 0, 2, values);
    RECTL area{0, 0, 2, 1};
    POINTL origin{0, 0};
    const auto swap = MakeXlate(Palette::Bgr(), Palette::Rgb());
    ASSERT_TRUE(EngCopyBits(&rgb->object, &bgr->object, nullptr, swap.get(), &area, &origin));
    EXPECT_EQ(Pixel(rgb->object, 0, 0), 0x00302010u);
    EXPECT_EQ(Pixel(rgb->object, 1, 0), 0x00D0E0F0u);
    const auto toIndex = MakeXlate(Palette::Bgr(), Palette::Indexed({0x000000, 0xFFFFFF}));
    ASSERT_TRUE(
        EngCopyBits(&indexed->object, &bgr->object, nullptr, toIndex.get(), &area, &origin));
    EXPECT_EQ(Pixel(indexed->object, 0, 0), 0u);
    EXPECT_EQ(Pixel(indexed->object, 1, 0), 1u);
}

TEST(BitBlt, TranslationsReportTheirPalettes) {
    const auto toMono = MakeXlateToMono(Palette::Rgb(), 0x00FFFFFF);
    EXPECT_EQ(toMono->flXlate, static_cast<FLONG>(XO_TO_MONO));
    EXPECT_EQ(XLATEOBJ_iXlate(toMono.get(), 0xFFFFFF), 1u);
    EXPECT_EQ(XLATEOBJ_iXlate(toMono.get(), 0xFFFFFE), 0u);
    const auto fields = MakeXlate(Palette::Indexed({0x0000FF, 0x00FF00, 0xFF0000}),
                                  Palette::Bitfields(0xF800, 0x07E0, 0x001F));
    ULONG entries[4] = {};
    EXPECT_EQ(XLATEOBJ_cGetPalette(fields.get(), XO_SRCPALETTE, 0, nullptr), 3u);
    EXPECT_EQ(XLATEOBJ_cGetPalette(fields.get(), XO_SRCPALETTE, 2, entries), 2u);
    EXPECT_EQ(entries[1], 0x00FF00u);
    EXPECT_EQ(XLATEOBJ_cGetPalette(fields.get(), XO_DESTBITFIELDS, 4, entries), 3u);
    EXPECT_EQ(entries[0], 0xF800u);
    EXPECT_EQ(fields->pulXlate[0], 0xF800u);
    EXPECT_EQ(fields->pulXlate[2], 0x001Fu);
    const auto same = MakeXlate(Palette::Rgb(), Palette::Rgb());
    EXPECT_EQ(same->flXlate, static_cast<FLONG>(XO_TRIVIAL));
}

TEST(BitBlt, BrushesAnswerTheirColourAndKeepARealization) {
    const auto solid = Brush::Solid(0x0000FF, 0x0000FF);
    EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(solid.get()), 0x0000FFu);
    PVOID realization = BRUSHOBJ_pvAllocRbrush(solid.get(), 64);
    ASSERT_TRUE(realization);
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(solid.get()), realization);
    const auto hatch = Brush::Hatched(Hatch::Cross, 1, 0);
    EXPECT_EQ(hatch->iSolidColor, 0xFFFFFFFFu);
    EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(hatch.get()), 0xFFFFFFFFu);
    BRUSHOBJ drivers{};
    drivers.iSolidColor = 7;
    EXPECT_FALSE(BRUSHOBJ_pvAllocRbrush(&drivers, 8));
    BRUSHOBJ strangePattern{};
    strangePattern.iSolidColor = 0xFFFFFFFF;
    auto target = Bitmap(4, 4, BMF_8BPP);
    RECTL area{0, 0, 4, 4};
    EXPECT_FALSE(EngBitBlt(&target->object, nullptr, nullptr, nullptr, nullptr, &area, nullptr,
                           nullptr, &strangePattern, nullptr, 0xF0F0));
}

TEST(BitBlt, ClipRectangleListsTouchEachVisiblePixelOnce) {
    const RECTL overlapping[] = {{2, 2, 10, 8}, {6, 5, 14, 12}, {3, 10, 5, 15}, {6, 5, 8, 7}};
    const ClipRegion clip(overlapping);
    EXPECT_EQ(clip.iDComplexity, DC_COMPLEX);
    EXPECT_EQ(clip.rclBounds.left, 2);
    EXPECT_EQ(clip.rclBounds.bottom, 15);
    auto target = Bitmap(16, 16, BMF_8BPP);
    BRUSHOBJ brush{};
    brush.iSolidColor = 0xFF;
    RECTL area{0, 0, 16, 16};
    ASSERT_TRUE(EngBitBlt(&target->object, nullptr, nullptr, const_cast<ClipRegion*>(&clip),
                          nullptr, &area, nullptr, nullptr, &brush, nullptr, 0x5A5A));
    for (LONG y = 0; y < 16; ++y) {
        for (LONG x = 0; x < 16; ++x) {
            bool inside = false;
            for (const RECTL& r : overlapping) {
                inside |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            }
            ASSERT_EQ(Pixel(target->object, x, y), inside ? 0xFFu : 0u) << x << "," << y;
        }
    }
}

TEST(BitBlt, TrivialAndEmptyClipsDrawEverythingAndNothing) {
    struct Case {
        ClipRegion clip;
        BYTE complexity;
        ULONG expected;
    };
    const Case cases[] = {{ClipRegion::Trivial({2, 2, 3, 3}), DC_TRIVIAL, 9},
                          {ClipRegion(std::span<const RECTL>()), DC_RECT, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.clip.iDComplexity, c.complexity);
        auto target = Bitmap(8, 8, BMF_8BPP);
        RECTL area{0, 0, 8, 8};
        ASSERT_TRUE(EngEraseSurface(&target->object, &area, 0));
        BRUSHOBJ brush{};
        brush.iSolidColor = 9;
        ASSERT_TRUE(EngPaint(&target->object, const_cast<ClipRegion*>(&c.clip), &brush, nullptr,
                             R2_COPYPEN | R2_COPYPEN << 8));
        EXPECT_EQ(Pixel(target->object, 0, 7), c.expected);
    }
}

TEST(BitBlt, ClipEnumerationFollowsTheDirectionInBatches) {
    const RECTL rects[] = {{0, 0, 2, 2}, {4, 0, 6, 2}, {0, 4, 2, 6}, {4, 4, 6, 6}};
    ClipRegion clip(rects);
    struct Case {
        ULONG direction;
        std::vector<POINTL> topLefts;
    };
    const Case cases[] = {
        {CD_RIGHTDOWN, {{0, 0}, {4, 0}, {0, 4}, {4, 4}}},
        {CD_LEFTDOWN, {{4, 0}, {0, 0}, {4, 4}, {0, 4}}},
        {CD_RIGHTUP, {{0, 4}, {4, 4}, {0, 0}, {4, 0}}},
        {CD_LEFTUP, {{4, 4}, {0, 4}, {4, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(CLIPOBJ_cEnumStart(&clip, TRUE, CT_RECTANGLES, c.direction, 0), 4u);
        struct {
            ULONG c;
            RECTL arcl[3];
        } batch;
        std::vector<POINTL> seen;
        bool more = true;
        while (more) {
            more = CLIPOBJ_bEnum(&clip, sizeof(batch), reinterpret_cast<ULONG*>(&batch));
            for (ULONG i = 0; i < batch.c; ++i)
                seen.push_back({batch.arcl[i].left, batch.arcl[i].top});
        }
        ASSERT_EQ(seen.size(), c.topLefts.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].x, c.topLefts[i].x);
            EXPECT_EQ(seen[i].y, c.topLefts[i].y);
        }
    }
    EXPECT_EQ(CLIPOBJ_cEnumStart(&clip, TRUE, CT_RECTANGLES, CD_ANY, 3), 0xFFFFFFFFu);
}

TEST(BitBlt, OverlappingCopiesOnOneSurfaceReadTheOriginalPixels) {
    const POINTL shifts[] = {{3, 2}, {-3, -2}, {2, -1}, {-1, 3}, {0, 1}, {1, 0}};
    for (POINTL shift : shifts) {
        SCOPED_TRACE(testing::Message() << shift.x << "," << shift.y);
        auto surface = Bitmap(20, 20, BMF_24BPP);
        auto original = Bitmap(20, 20, BMF_24BPP);
        gdi_test::FillWithNoise(surface->object, 9);
        gdi_test::FillWithNoise(original->object, 9);
        RECTL area{5 + shift.x, 5 + shift.y, 15 + shift.x, 15 + shift.y};
        POINTL from{5, 5};
        ASSERT_TRUE(
            EngCopyBits(&surface->object, &surface->object, nullptr, nullptr, &area, &from));
        for (LONG y = area.top; y < area.bottom; ++y) {
            for (LONG x = area.left; x < area.right; ++x) {
                ASSERT_EQ(Pixel(surface->object, x, y),
                          Pixel(original->object, x - shift.x, y - shift.y));
            }
        }
    }
}

TEST(BitBlt, HatchedBrushLeavesTheBackgroundUnderATransparentMix) {
    auto target = Bitmap(16, 8, BMF_8BPP);
    gdi_test::Fill(target->object, 7);
    const auto hatch = Brush::Hatched(Hatch::Vertical, 1, 2);
    EXPECT_TRUE(EngPaint(&target->object, nullptr, hatch.get(), nullptr, R2_COPYPEN | R2_NOP << 8));
    for (LONG x = 0; x < 16; ++x)
        EXPECT_EQ(Pixel(target->object, x, 3), x % 8 == 4 ? 1u : 7u);
}

TEST(BitBlt, HatchCellsPutTheirLinesOnRowThreeColumnFourAndTheDiagonals) {
    struct Case {
        Hatch hatch;
        const char* rows[8];
    };
    const Case cases[] = {
        {Hatch::Horizontal,
         {"........", "........", "........", "########", "........", "........", "........",
          "........"}},
        {Hatch::Vertical,
         {"....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#...",
          "....#..."}},
        {Hatch::Cross,
         {"....#...", "....#...", "....#...", "########", "....#...", "....#...", "....#...",
          "....#..."}},
        {Hatch::ForwardDiagonal,
         {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.",
          ".......#"}},
        {Hatch::BackwardDiagonal,
         {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......",
          "#......."}},
        {Hatch::DiagonalCross,
         {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.",
          "#......#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hatch));
        auto target = Bitmap(8, 8, BMF_1BPP);
        const auto hatch = Brush::Hatched(c.hatch, 1, 0);
        ASSERT_TRUE(EngPaint(&target->object, nullptr, hatch.get(), nullptr, 0x0D0D));
        for (LONG y = 0; y < 8; ++y)
            EXPECT_EQ(gdi_test::RowPattern(target->object, y, 8), c.rows[y]) << "row " << y;
    }
}

TEST(Surfaces, BottomUpBitmapsKeepTheirFirstLineLastInMemory) {
    const HBITMAP bitmap = EngCreateBitmap({5, 4}, 0, BMF_8BPP, 0, nullptr);
    ASSERT_TRUE(bitmap);
    SURFOBJ* surface = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->lDelta, -8);
    EXPECT_EQ(surface->pvScan0, static_cast<BYTE*>(surface->pvBits) + 3 * 8);
    RECTL top{0, 0, 5, 1};
    ASSERT_TRUE(EngEraseSurface(surface, &top, 0x42));
    EXPECT_EQ(static_cast<BYTE*>(surface->pvBits)[3 * 8 + 4], 0x42);
    EXPECT_EQ(static_cast<BYTE*>(surface->pvBits)[0], 0);
    EngUnlockSurface(surface);
    EXPECT_TRUE(EngDeleteSurface(reinterpret_cast<HSURF>(bitmap)));
    EXPECT_FALSE(EngLockSurface(reinterpret_cast<HSURF>(bitmap)));
}

TEST(Surfaces, PixelsArePackedAsDocumented) {
    struct Case {
        ULONG format;
        LONG x;
        ULONG value;
        std::vector<BYTE> firstBytes;
    };
    const Case cases[] = {
        {BMF_1BPP, 1, 1, {0x40}},
        {BMF_1BPP, 7, 1, {0x01}},
        {BMF_4BPP, 0, 0xA, {0xA0}},
        {BMF_4BPP, 1, 0xA, {0x0A}},
        {BMF_8BPP, 2, 0x7F, {0, 0, 0x7F}},
        {BMF_16BPP, 1, 0x1234, {0, 0, 0x34, 0x12}},
        {BMF_24BPP, 1, 0x123456, {0, 0, 0, 0x56, 0x34, 0x12}},
        {BMF_32BPP, 0, 0x11223344, {0x44, 0x33, 0x22, 0x11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " x " << c.x);
        auto bitmap = Bitmap(8, 2, c.format);
        RECTL pixel{c.x, 1, c.x + 1, 2};
        ASSERT_TRUE(EngEraseSurface(&bitmap->object, &pixel, c.value));
        const auto* line = static_cast<const BYTE*>(bitmap->object.pvScan0) + bitmap->object.lDelta;
        EXPECT_EQ(std::vector<BYTE>(line, line + c.firstBytes.size()), c.firstBytes);
        EXPECT_EQ(Pixel(bitmap->object, c.x, 1), c.value);
    }
}

TEST(Surfaces, AssociatingRecordsTheDeviceAndHooks) {
    int pdev = 0;
    const HDEV device = RegisterDevice(reinterpret_cast<DHPDEV>(&pdev));
    const HSURF page =
        reinterpret_cast<HSURF>(EngCreateBitmap({642, 1016}, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    ASSERT_TRUE(EngAssociateSurface(page, device, 0x5FB));
    SURFOBJ* surface = EngLockSurface(page);
    EXPECT_EQ(surface->dhpdev, reinterpret_cast<DHPDEV>(&pdev));
    EXPECT_EQ(surface->hdev, device);
    EXPECT_EQ(surface->lDelta, 642 * 3 + 2);
    EXPECT_EQ(FindSurface(page)->hooks, 0x5FBu);
    EngUnlockSurface(surface);
    UnregisterDevice(device);
    EXPECT_FALSE(EngAssociateSurface(page, device, 0));
}

}  // namespace

namespace {

// Bitmaps of 4 GiB or more cannot be counted by SURFOBJ::cjBits: they are refused.
TEST(Surfaces, BitmapsOfFourGigabytesOrMoreAreRefused) {
    struct Case {
        SIZEL size;
        ULONG format;
        bool held;
    };
    const Case cases[] = {
        {{65536, 65535}, BMF_8BPP, true},   {{65536, 65536}, BMF_8BPP, false},
        {{65536, 65536}, BMF_1BPP, true},   {{65536, 16383}, BMF_32BPP, true},
        {{65536, 16384}, BMF_32BPP, false}, {{65536, 65536}, BMF_32BPP, false},
        {{65537, 1}, BMF_1BPP, false},      {{0, 1}, BMF_8BPP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.cx << " x " << c.size.cy << " format " << c.format);
        EXPECT_EQ(IsBitmapShape(c.size, c.format), c.held);
        if (!c.held) {
            EXPECT_EQ(EngCreateBitmap(c.size, 0, c.format, 0, nullptr), nullptr);
        }
    }
    BYTE memory[4]{};
    EXPECT_EQ(EngCreateBitmap({65536, 65536}, 65536, BMF_8BPP, BMF_TOPDOWN, memory), nullptr);
}

}  // namespace
