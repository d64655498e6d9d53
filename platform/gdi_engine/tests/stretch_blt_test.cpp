#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "gdi_engine/clip_region.h"
#include "gdi_engine/palette.h"
#include "gdi_engine/xlate.h"
#include "test_bitmaps.h"

using namespace platform::gdi;
using gdi_test::Bitmap;
using gdi_test::Pixel;

namespace {

void WriteRow(SURFOBJ& surface, LONG y, std::vector<ULONG> values) {
    WritePixels(surface, 0, y, static_cast<LONG>(values.size()), values.data());
}

std::vector<ULONG> ReadRow(const SURFOBJ& surface, LONG y) {
    std::vector<ULONG> values(surface.sizlBitmap.cx);
    ReadPixels(surface, 0, y, surface.sizlBitmap.cx, values.data());
    return values;
}

TEST(StretchBlt, IntegerEnlargementRepeatsEachPixelAndKeepsMaskedOutPixels) {
    auto source = Bitmap(3, 2, BMF_8BPP);
    WriteRow(source->object, 0, {1, 2, 3});
    WriteRow(source->object, 1, {4, 5, 6});
    auto mask = Bitmap(4, 3, BMF_1BPP);
    WriteRow(mask->object, 1, {0, 1, 1, 0});
    WriteRow(mask->object, 2, {0, 1, 0, 1});
    auto target = Bitmap(6, 6, BMF_8BPP);
    gdi_test::Fill(target->object, 9);
    RECTL to{0, 0, 6, 6}, from{0, 0, 3, 2};
    POINTL maskAt{1, 1};
    ASSERT_TRUE(EngStretchBlt(&target->object, &source->object, &mask->object, nullptr, nullptr,
                              nullptr, nullptr, &to, &from, &maskAt, COLORONCOLOR));
    using Row = std::vector<ULONG>;
    const Row expected[] = {{1, 1, 2, 2, 9, 9}, {1, 1, 2, 2, 9, 9}, {1, 1, 2, 2, 9, 9},
                            {4, 4, 9, 9, 6, 6}, {4, 4, 9, 9, 6, 6}, {4, 4, 9, 9, 6, 6}};
    for (LONG y = 0; y < 6; ++y)
        EXPECT_EQ(ReadRow(target->object, y), expected[y]) << y;
}

TEST(StretchBlt, ShrinkingCombinesPixelsByMode) {
    struct Case {
        ULONG mode;
        std::vector<ULONG> expected;
    };
    const Case cases[] = {
        {COLORONCOLOR, {1, 0, 0, 1}},
        {BLACKONWHITE, {0, 0, 0, 1}},
        {WHITEONBLACK, {1, 1, 0, 1}},
    };
    auto source = Bitmap(8, 1, BMF_1BPP);
    WriteRow(source->object, 0, {0, 1, 1, 0, 0, 0, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto target = Bitmap(4, 1, BMF_1BPP);
        RECTL to{0, 0, 4, 1}, from{0, 0, 8, 1};
        ASSERT_TRUE(EngStretchBlt(&target->object, &source->object, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, &to, &from, nullptr, c.mode));
        EXPECT_EQ(ReadRow(target->object, 0), c.expected);
    }
}

TEST(StretchBlt, ReversedEdgesOnOneSideMirror) {
    struct Case {
        RECTL to;
        RECTL from;
        std::vector<ULONG> firstRow;
        std::vector<ULONG> lastRow;
    };
    const Case cases[] = {
        {{4, 0, 0, 2}, {0, 0, 4, 2}, {4, 3, 2, 1}, {8, 7, 6, 5}},
        {{0, 2, 4, 0}, {0, 0, 4, 2}, {5, 6, 7, 8}, {1, 2, 3, 4}},
        {{4, 0, 0, 2}, {4, 0, 0, 2}, {1, 2, 3, 4}, {5, 6, 7, 8}},
    };
    auto source = Bitmap(4, 2, BMF_32BPP);
    WriteRow(source->object, 0, {1, 2, 3, 4});
    WriteRow(source->object, 1, {5, 6, 7, 8});
    for (const Case& c : cases) {
        auto target = Bitmap(4, 2, BMF_32BPP);
        RECTL to = c.to, from = c.from;
        ASSERT_TRUE(EngStretchBlt(&target->object, &source->object, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, &to, &from, nullptr, COLORONCOLOR));
        EXPECT_EQ(ReadRow(target->object, 0), c.firstRow);
        EXPECT_EQ(ReadRow(target->object, 1), c.lastRow);
    }
}

TEST(StretchBlt, HalftoneAveragesWhenShrinking) {
    auto checker = Bitmap(4, 4, BMF_24BPP);
    for (LONG y = 0; y < 4; ++y) {
        WriteRow(checker->object, y,
                 y % 2 ? std::vector<ULONG>{0, 0xFFFFFF, 0, 0xFFFFFF}
                       : std::vector<ULONG>{0xFFFFFF, 0, 0xFFFFFF, 0});
    }
    auto target = Bitmap(2, 2, BMF_24BPP);
    RECTL to{0, 0, 2, 2}, from{0, 0, 4, 4};
    ASSERT_TRUE(EngStretchBlt(&target->object, &checker->object, nullptr, nullptr, nullptr, nullptr,
                              nullptr, &to, &from, nullptr, HALFTONE));
    EXPECT_EQ(ReadRow(target->object, 0), (std::vector<ULONG>{0x808080, 0x808080}));
    EXPECT_EQ(ReadRow(target->object, 1), (std::vector<ULONG>{0x808080, 0x808080}));
}

COLORADJUSTMENT Neutral() {
    COLORADJUSTMENT ca{};
    ca.caSize = sizeof(ca);
    ca.caRedGamma = ca.caGreenGamma = ca.caBlueGamma = 10000;
    ca.caReferenceWhite = 10000;
    return ca;
}

TEST(StretchBlt, HalftoneAppliesTheColourAdjustment) {
    struct Case {
        const char* name;
        void (*adjust)(COLORADJUSTMENT&);
        BYTE red, green, blue;
    };
    const Case cases[] = {
        {"neutral", [](COLORADJUSTMENT&) {}, 64, 128, 192},
        {"wrong size", [](COLORADJUSTMENT& ca) { ca.caSize = 0, ca.caFlags = CA_NEGATIVE; }, 64,
         128, 192},
        {"negative", [](COLORADJUSTMENT& ca) { ca.caFlags = CA_NEGATIVE; }, 191, 127, 63},
        {"log filter", [](COLORADJUSTMENT& ca) { ca.caFlags = CA_LOG_FILTER; }, 131, 189, 227},
        {"red gamma", [](COLORADJUSTMENT& ca) { ca.caRedGamma = 20000; }, 128, 128, 192},
        {"reference",
         [](COLORADJUSTMENT& ca) { ca.caReferenceBlack = 1000, ca.caReferenceWhite = 9000; }, 48,
         128, 208},
        {"contrast", [](COLORADJUSTMENT& ca) { ca.caContrast = -100; }, 128, 128, 128},
        {"brightness", [](COLORADJUSTMENT& ca) { ca.caBrightness = 100; }, 192, 255, 255},
        {"colourfulness", [](COLORADJUSTMENT& ca) { ca.caColorfulness = -100; }, 116, 116, 116},
        {"tint", [](COLORADJUSTMENT& ca) { ca.caRedGreenTint = -50; }, 51, 141, 192},
    };
    auto source = Bitmap(1, 1, BMF_24BPP);
    gdi_test::Fill(source->object, 0x4080C0);  // blue 0xC0, green 0x80, red 0x40 (PAL_BGR)
    const auto xlate = MakeXlate(Palette::Bgr(), Palette::Rgb());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COLORADJUSTMENT ca = Neutral();
        c.adjust(ca);
        auto page = Bitmap(2, 2, BMF_24BPP);
        RECTL to{0, 0, 2, 2}, from{0, 0, 1, 1};
        ASSERT_TRUE(EngStretchBlt(&page->object, &source->object, nullptr, nullptr, xlate.get(),
                                  &ca, nullptr, &to, &from, nullptr, HALFTONE));
        const auto* bytes = static_cast<const BYTE*>(page->object.pvScan0);
        EXPECT_EQ(bytes[0], c.red);
        EXPECT_EQ(bytes[1], c.green);
        EXPECT_EQ(bytes[2], c.blue);
    }
}

// Every destination pixel takes the source as it was before the call, however the source and
// destination rectangles of one bitmap lie.
TEST(StretchBlt, WithinOneBitmapReadsTheSourceAsItWas) {
    struct Case {
        const char* name;
        RECTL to;
        RECTL from;
        std::vector<ULONG> expected;
    };
    const Case cases[] = {
        {"in place", {0, 0, 4, 1}, {0, 0, 4, 1}, {1, 2, 3, 4}},
        {"part in place", {1, 0, 3, 1}, {1, 0, 3, 1}, {1, 2, 3, 4}},
        {"shifted right", {1, 0, 4, 1}, {0, 0, 3, 1}, {1, 1, 2, 3}},
        {"shifted left", {0, 0, 3, 1}, {1, 0, 4, 1}, {2, 3, 4, 4}},
        {"mirrored in place", {4, 0, 0, 1}, {0, 0, 4, 1}, {4, 3, 2, 1}},
        {"enlarged", {0, 0, 4, 1}, {0, 0, 2, 1}, {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = Bitmap(4, 1, BMF_32BPP);
        WriteRow(bitmap->object, 0, {1, 2, 3, 4});
        RECTL to = c.to, from = c.from;
        ASSERT_TRUE(EngStretchBlt(&bitmap->object, &bitmap->object, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, &to, &from, nullptr, COLORONCOLOR));
        EXPECT_EQ(ReadRow(bitmap->object, 0), c.expected);
    }
}

TEST(StretchBlt, HalftoneInPlaceAdjustsEveryPixelOnce) {
    auto page = Bitmap(3, 2, BMF_24BPP);
    WriteRow(page->object, 0, {0x000000, 0x4080C0, 0xFFFFFF});
    WriteRow(page->object, 1, {0x102030, 0x000000, 0x0000FF});
    COLORADJUSTMENT negative = Neutral();
    negative.caFlags = CA_NEGATIVE;
    RECTL whole{0, 0, 3, 2};
    ASSERT_TRUE(EngStretchBlt(&page->object, &page->object, nullptr, nullptr, nullptr, &negative,
                              nullptr, &whole, &whole, nullptr, HALFTONE));
    EXPECT_EQ(ReadRow(page->object, 0), (std::vector<ULONG>{0xFFFFFF, 0xBF7F3F, 0x000000}));
    EXPECT_EQ(ReadRow(page->object, 1), (std::vector<ULONG>{0xEFDFCF, 0xFFFFFF, 0xFFFF00}));
}

TEST(StretchBlt, DrawsOnlyInsideTheClip) {
    struct Case {
        const char* name;
        std::vector<RECTL> rects;
        std::vector<ULONG> expected;
    };
    const Case cases[] = {
        {"one rectangle", {{1, 0, 3, 1}}, {9, 2, 3, 9, 9, 9}},
        {"two rectangles", {{0, 0, 1, 1}, {4, 0, 6, 1}}, {1, 9, 9, 9, 5, 6}},
    };
    auto source = Bitmap(6, 1, BMF_8BPP);
    WriteRow(source->object, 0, {1, 2, 3, 4, 5, 6});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = Bitmap(6, 1, BMF_8BPP);
        gdi_test::Fill(target->object, 9);
        ClipRegion clip(c.rects);
        RECTL to{0, 0, 6, 1}, from{0, 0, 6, 1};
        ASSERT_TRUE(EngStretchBlt(&target->object, &source->object, nullptr, &clip, nullptr,
                                  nullptr, nullptr, &to, &from, nullptr, COLORONCOLOR));
        EXPECT_EQ(ReadRow(target->object, 0), c.expected);
    }
}

}  // namespace

// 4200 x 4200 white pixels sum to more than 32 bits hold in each channel.
TEST(StretchBlt, HalftoneOfAWholeLargeSourceIntoOnePixelKeepsItsColour) {
    auto source = Bitmap(4200, 4200, BMF_24BPP);
    std::fill_n(static_cast<BYTE*>(source->object.pvBits), source->object.cjBits, 0xFF);
    auto target = Bitmap(1, 1, BMF_24BPP);
    RECTL to{0, 0, 1, 1}, from{0, 0, 4200, 4200};
    ASSERT_TRUE(EngStretchBlt(&target->object, &source->object, nullptr, nullptr, nullptr, nullptr,
                              nullptr, &to, &from, nullptr, HALFTONE));
    EXPECT_EQ(Pixel(target->object, 0, 0), 0xFFFFFFu);
}
