#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <windows.h>

#include "gdi_engine/clip_region.h"
#include "gdi_engine/font.h"
#include "gdi_engine/font_faces.h"
#include "gdi_engine/text_string.h"
#include "test_bitmaps.h"

using namespace platform::gdi;
using gdi_test::Bitmap;
using gdi_test::Pixel;

namespace {

constexpr MIX kCopyPen = R2_COPYPEN | R2_COPYPEN << 8;
constexpr SIZE kResolution{300, 300};

LOGFONTW LogFont(std::u16string_view face, LONG height, LONG weight = FW_NORMAL,
                 bool italic = false, LONG escapement = 0) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfEscapement = escapement;
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

using PixelSet = std::set<std::pair<LONG, LONG>>;

PixelSet PixelsDifferentFrom(const SURFOBJ& surface, ULONG background) {
    PixelSet pixels;
    for (LONG y = 0; y < surface.sizlBitmap.cy; ++y) {
        for (LONG x = 0; x < surface.sizlBitmap.cx; ++x) {
            if (Pixel(surface, x, y) != background)
                pixels.insert({x, y});
        }
    }
    return pixels;
}

RECTL BoundsOf(const PixelSet& pixels) {
    RECTL bounds{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (const auto& [x, y] : pixels) {
        bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                  std::max(bounds.bottom, y + 1)};
    }
    return bounds;
}

BRUSHOBJ SolidBrush(ULONG value) {
    BRUSHOBJ brush{};
    brush.iSolidColor = value;
    return brush;
}

TEST(Fonts, FaceNamesMapToTheClosestDejaVuFile) {
    struct Case {
        LOGFONTW request;
        const char* file;
    };
    LOGFONTW unknownRoman = LogFont(u"Bookman Old Style", -20);
    unknownRoman.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    LOGFONTW unknownFixed = LogFont(u"OCR-B", -20);
    unknownFixed.lfPitchAndFamily = FIXED_PITCH;
    const Case cases[] = {
        {LogFont(u"Arial", -20), "DejaVuSans.ttf"},
        {LogFont(u"HELVETICA", -20, FW_BOLD), "DejaVuSans-Bold.ttf"},
        {LogFont(u"Verdana", -20, FW_NORMAL, true), "DejaVuSans-Oblique.ttf"},
        {LogFont(u"MS Sans Serif", -20, FW_SEMIBOLD, true), "DejaVuSans-BoldOblique.ttf"},
        {LogFont(u"Tahoma", -20, FW_MEDIUM), "DejaVuSans.ttf"},
        {LogFont(u"Times New Roman", -20, FW_NORMAL, true), "DejaVuSerif-Italic.ttf"},
        {LogFont(u"Times New Roman", -20, FW_BOLD, true), "DejaVuSerif-BoldItalic.ttf"},
        {LogFont(u"Courier New", -20, FW_HEAVY), "DejaVuSansMono-Bold.ttf"},
        {unknownRoman, "DejaVuSerif.ttf"},
        {unknownFixed, "DejaVuSansMono.ttf"},
        {LogFont(u"", -20), "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = FontFileFor(c.request);
        EXPECT_EQ(file.filename(), c.file);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
}

// Callers asking for the same font at the same resolution share one realisation (and its
// rendered glyphs); whatever follows the face name's terminator does not count.
TEST(Fonts, EqualRequestsShareOneRealisation) {
    LOGFONTW request = LogFont(u"Arial", -40);
    const auto first = Font::Shared(request, kResolution);
    ASSERT_TRUE(first);
    request.lfFaceName[20] = u'x';
    EXPECT_EQ(Font::Shared(request, kResolution), first);
    EXPECT_NE(Font::Shared(request, {600, 600}), first);
    EXPECT_NE(Font::Shared(LogFont(u"Arial", -41), kResolution), first);
    EXPECT_NE(Font::Shared(LogFont(u"Arial", -40, FW_BOLD), kResolution), first);
    const HGLYPH glyph = first->GlyphOf(U'A');
    EXPECT_EQ(Font::Shared(request, kResolution)->Glyph(glyph), first->Glyph(glyph));
}

// Fonts no caller holds any more stay realised only while few others were asked for since.
TEST(Fonts, SharedFontsNotHeldAreKeptForALimitedNumberOfRequests) {
    const ULONG firstRealisation = Font::Shared(LogFont(u"Arial", -30), kResolution)->iUniq;
    EXPECT_EQ(Font::Shared(LogFont(u"Arial", -30), kResolution)->iUniq, firstRealisation);
    for (LONG height = 1; height <= 100; ++height)
        Font::Shared(LogFont(u"Arial", -height - 30), kResolution);
    EXPECT_NE(Font::Shared(LogFont(u"Arial", -30), kResolution)->iUniq, firstRealisation);
}

TEST(Fonts, HeightsFollowTheLogicalFont) {
    const auto byEm = Font::Realize(LogFont(u"Arial", -40), kResolution);
    ASSERT_TRUE(byEm);
    const FontMetrics& em = byEm->Metrics();
    EXPECT_EQ(em.height, em.ascent + em.descent);
    EXPECT_EQ(em.internalLeading, em.height - 40);
    EXPECT_GT(em.internalLeading, 0);
    EXPECT_GT(em.ascent, 3 * em.descent);
    const auto byCell = Font::Realize(LogFont(u"Arial", 40), kResolution);
    EXPECT_NEAR(byCell->Metrics().height, 40, 1);
    LOGFONTW narrow = LogFont(u"Courier New", -40);
    narrow.lfWidth = 10;
    const auto mono = Font::Realize(narrow, kResolution);
    EXPECT_EQ(mono->Metrics().averageCharWidth, 10);
    EXPECT_TRUE(mono->Metrics().fixedPitch);
    EXPECT_EQ(TextExtent(*mono, u"abcd").cx, 40);
    const auto bold = Font::Realize(LogFont(u"Arial", -40, FW_BOLD), kResolution);
    EXPECT_EQ(bold->Metrics().weight, FW_BOLD);
    EXPECT_GT(TextExtent(*bold, u"Hello").cx, TextExtent(*byEm, u"Hello").cx);
}

TEST(Fonts, AdvancesCountUtf16UnitsAndCallerWidthsPlaceGlyphs) {
    const auto font = Font::Realize(LogFont(u"Arial", -32), kResolution);
    const std::u16string text = u"A\U0001F600B";
    const auto advances = CharacterAdvances(*font, text);
    ASSERT_EQ(advances.size(), 4u);
    EXPECT_EQ(advances[2], 0);
    EXPECT_EQ(TextExtent(*font, text).cx, advances[0] + advances[1] + advances[3]);
    const LONG widths[] = {20, 7, 8, 30};
    TextString placed(*font, text, {100, 50}, widths);
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    STROBJ_vEnumStart(&placed);
    EXPECT_FALSE(STROBJ_bEnum(&placed, &count, &glyphs));
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(glyphs[0].ptl.x, 100);
    EXPECT_EQ(glyphs[1].ptl.x, 120);
    EXPECT_EQ(glyphs[2].ptl.x, 135);
    EXPECT_EQ(glyphs[2].ptl.y, 50);
    EXPECT_FALSE(STROBJ_bEnum(&placed, &count, &glyphs));
    EXPECT_EQ(count, 0u);
}

TEST(TextOut, GlyphPixelsSitOnTheBaselineInsideTheCellBox) {
    const auto font = Font::Realize(LogFont(u"Arial", -32), kResolution);
    auto page = Bitmap(200, 80, BMF_24BPP);
    gdi_test::Fill(page->object, 0xFFFFFF);
    TextString hello(*font, u"Hello", {10, 50});
    BRUSHOBJ black = SolidBrush(0);
    ASSERT_TRUE(EngTextOut(&page->object, &hello, font.get(), nullptr, nullptr, nullptr, &black,
                           nullptr, nullptr, kCopyPen));
    const PixelSet ink = PixelsDifferentFrom(page->object, 0xFFFFFF);
    const RECTL inkBox = BoundsOf(ink);
    const RECTL cell = hello.rclBkGround;
    EXPECT_EQ(cell.left, 10);
    EXPECT_EQ(cell.right, 10 + TextExtent(*font, u"Hello").cx);
    EXPECT_EQ(cell.top, 50 - font->Metrics().ascent);
    EXPECT_EQ(cell.bottom, 50 + font->Metrics().descent);
    EXPECT_GT(ink.size(), 300u);
    EXPECT_EQ(inkBox.bottom, 50);  // no descenders: the ink ends on the row above the baseline
    EXPECT_GE(inkBox.left, cell.left);
    EXPECT_LE(inkBox.right, cell.right);
    EXPECT_NEAR(50 - inkBox.top, 0.73 * 32, 2);  // DejaVu's cap and ascender height
    for (LONG y = 30; y < 50; ++y)
        EXPECT_EQ(Pixel(page->object, inkBox.left + 1, y), 0u) << y;
}

TEST(TextOut, TurnedTextRunsUpFromTheOrigin) {
    const auto font =
        Font::Realize(LogFont(u"Times New Roman", -32, FW_NORMAL, false, 900), kResolution);
    auto page = Bitmap(100, 200, BMF_8BPP);
    TextString turned(*font, u"Card", {60, 180});
    BRUSHOBJ ink = SolidBrush(8);
    ASSERT_TRUE(EngTextOut(&page->object, &turned, font.get(), nullptr, nullptr, nullptr, &ink,
                           nullptr, nullptr, kCopyPen));
    const RECTL box = BoundsOf(PixelsDifferentFrom(page->object, 0));
    const RECTL cell = turned.rclBkGround;
    EXPECT_EQ(cell.bottom, 180);
    EXPECT_EQ(cell.top, 180 - TextExtent(*font, u"Card").cx);
    EXPECT_EQ(cell.left, 60 - font->Metrics().ascent);
    EXPECT_EQ(turned.flAccel,
              static_cast<FLONG>(SO_FLAG_DEFAULT_PLACEMENT | SO_VERTICAL | SO_REVERSED));
    EXPECT_GE(box.left, cell.left);
    EXPECT_LE(box.right, 60);  // the glyphs' feet stand on the baseline column
    EXPECT_GE(box.top, cell.top);
    EXPECT_LE(box.bottom, cell.bottom);
    EXPECT_GT(box.bottom - box.top, 3 * (box.right - box.left) / 2);
}

// Opaque box, underline and clipped glyphs: the same pixels whatever the surface's format.
PixelSet DrawnText(ULONG format, ULONG background, ULONG foreground, ULONG opaque) {
    const auto font = Font::Realize(LogFont(u"Courier New", -28, FW_BOLD, true), kResolution);
    if (!font) {
        ADD_FAILURE() << "no font: " << GetLastError();
        return {};
    }
    auto surface = Bitmap(220, 70, format);
    gdi_test::Fill(surface->object, background);
    TextString text(*font, u"ID 0042", {8, 40});
    const RECTL visible[] = {{0, 0, 100, 70}, {110, 0, 220, 35}};
    ClipRegion clip(visible);
    RECTL extra[] = {{8, 44, 150, 46}, {0, 0, 0, 0}};
    RECTL opaqueBox{4, 50, 30, 60};
    BRUSHOBJ fore = SolidBrush(foreground), box = SolidBrush(opaque);
    EXPECT_TRUE(EngTextOut(&surface->object, &text, font.get(), &clip, extra, &opaqueBox, &fore,
                           &box, nullptr, kCopyPen));
    return PixelsDifferentFrom(surface->object, background);
}

TEST(TextOut, PageAndObjectMapGetTheSamePixels) {
    const PixelSet page = DrawnText(BMF_24BPP, 0xFFFFFF, 0x0000FF, 0x00FF00);
    const PixelSet map = DrawnText(BMF_8BPP, 0, 4, 9);
    EXPECT_EQ(page, map);
    EXPECT_TRUE(page.contains({20, 45}));    // underline
    EXPECT_TRUE(page.contains({5, 55}));     // opaque box
    EXPECT_FALSE(page.contains({120, 45}));  // underline clipped away
    for (const auto& [x, y] : page)
        ASSERT_FALSE(x >= 100 && x < 110) << x;
}

}  // namespace
