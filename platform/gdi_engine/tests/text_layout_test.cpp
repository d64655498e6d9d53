// Text of every script: right-to-left runs in visual order, Arabic joined by shaping, and the
// characters DejaVu lacks drawn from the linked Noto faces.
#include "gdi_engine/text_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "gdi_engine/font.h"
#include "gdi_engine/text_string.h"
#include "test_bitmaps.h"

using namespace platform::gdi;

namespace {

constexpr SIZE kResolution{96, 96};
// The faces of a font: its own, then the linked ones in the order font_faces.h gives.
constexpr unsigned kOwnFace = 0;
constexpr unsigned kCjkFace = 1;
constexpr unsigned kArabicFace = 2;

std::unique_ptr<Font> Verdana(LONG height = -32) {
    LOGFONTW request{};
    request.lfHeight = height;
    request.lfWeight = FW_NORMAL;
    std::u16string_view face = u"Verdana";
    std::copy(face.begin(), face.end(), request.lfFaceName);
    return Font::Realize(request, kResolution);
}

unsigned FaceOf(HGLYPH glyph) {
    return glyph >> kFaceShift;
}

// The first UTF-16 unit of each cluster, in the order the glyphs are drawn.
std::vector<size_t> ClusterOrder(const TextLayout& layout) {
    std::vector<size_t> order;
    for (const LaidGlyph& glyph : layout.glyphs) {
        if (glyph.units > 0)
            order.push_back(glyph.firstUnit);
    }
    return order;
}

// "bayt" (house): beh, yeh, teh, three letters that join without forming a ligature.
constexpr char16_t kBayt[] = u"\u0628\u064A\u062A";

TEST(TextLayout, ArabicLettersTakeTheirJoiningFormsRightToLeft) {
    const auto font = Verdana();
    ASSERT_TRUE(font);
    const TextLayout word = LayOutText(*font, kBayt, TextEncoding::Characters, false);
    EXPECT_TRUE(word.reordered);
    EXPECT_EQ(ClusterOrder(word), (std::vector<size_t>{2, 1, 0}));
    for (const LaidGlyph& glyph : word.glyphs) {
        EXPECT_EQ(FaceOf(glyph.glyph), kArabicFace);
        EXPECT_FALSE(IsMissingGlyph(glyph.glyph));
        EXPECT_GT(glyph.advance, 0);
    }
    // Each letter of the word differs from the same letter standing alone: initial beh, medial
    // yeh, final teh.
    for (const LaidGlyph& glyph : word.glyphs) {
        const std::u16string alone(1, kBayt[glyph.firstUnit]);
        const TextLayout isolated = LayOutText(*font, alone, TextEncoding::Characters, false);
        ASSERT_EQ(isolated.glyphs.size(), 1u);
        EXPECT_NE(isolated.glyphs[0].glyph, glyph.glyph) << "letter " << glyph.firstUnit;
    }
}

TEST(TextLayout, LamAlefIsOneGlyphForTwoLetters) {
    const auto font = Verdana();
    const TextLayout lamAlef = LayOutText(*font, u"\u0644\u0627", TextEncoding::Characters, false);
    ASSERT_EQ(lamAlef.glyphs.size(), 1u);
    EXPECT_EQ(lamAlef.glyphs[0].firstUnit, 0u);
    EXPECT_EQ(lamAlef.glyphs[0].units, 2u);
    const std::vector<LONG> advances = CharacterAdvances(*font, u"\u0644\u0627");
    ASSERT_EQ(advances.size(), 2u);
    EXPECT_GT(advances[0], 0);
    EXPECT_EQ(advances[1], 0);
}

// The bidirectional algorithm's visual order. Digits after Arabic letters are Arabic numbers
// and join the Arabic run: in a left-to-right paragraph that run is reversed in place (its
// digits keep their order); in a right-to-left one the runs follow each other from the right.
TEST(TextLayout, RunsAreOrderedByTheParagraphsDirection) {
    const auto font = Verdana();
    const std::u16string text = u"abc " + std::u16string(kBayt) + u" 12";
    const struct {
        bool rightToLeftReading;
        std::vector<size_t> order;
    } cases[] = {
        {false, {0, 1, 2, 3, 8, 9, 7, 6, 5, 4}},
        {true, {8, 9, 7, 6, 5, 4, 3, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rightToLeftReading);
        const TextLayout layout =
            LayOutText(*font, text, TextEncoding::Characters, c.rightToLeftReading);
        EXPECT_EQ(ClusterOrder(layout), c.order);
        for (const LaidGlyph& glyph : layout.glyphs) {
            const bool arabic = glyph.firstUnit >= 4 && glyph.firstUnit <= 6;
            EXPECT_EQ(FaceOf(glyph.glyph), arabic ? kArabicFace : kOwnFace) << glyph.firstUnit;
        }
    }
}

TEST(TextLayout, HanAndKanaComeFromTheLinkedCjkFaceInTheirOrder) {
    const auto font = Verdana();
    const std::u16string text = u"印刷 OK ひらがな カナ";
    const TextLayout layout = LayOutText(*font, text, TextEncoding::Characters, false);
    EXPECT_FALSE(layout.reordered);
    ASSERT_EQ(layout.glyphs.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const LaidGlyph& glyph = layout.glyphs[i];
        EXPECT_EQ(glyph.firstUnit, i);
        EXPECT_FALSE(IsMissingGlyph(glyph.glyph)) << i;
        EXPECT_EQ(FaceOf(glyph.glyph), text[i] < 0x80 ? kOwnFace : kCjkFace) << i;
    }
}

// What GetTextExtentPoint32W measures is the width the drawn string takes.
TEST(TextLayout, MeasuringAgreesWithDrawing) {
    const auto font = Verdana(-20);
    const std::u16string texts[] = {u"Card printer", u"Druckereinstellungen",
                                    u"\u0625\u0639\u062F\u0627\u062F\u0627\u062A "
                                    u"\u0627\u0644\u0637\u0627\u0628\u0639\u0629",
                                    u"プリンタの設定", u"ABC \u0628\u064A\u062A 42"};
    for (const std::u16string& text : texts) {
        for (const bool rightToLeftReading : {false, true}) {
            TextString drawn(*font, text, {10, 40}, {}, TextEncoding::Characters,
                             rightToLeftReading);
            const SIZE measured = TextExtent(*font, text, rightToLeftReading);
            EXPECT_EQ(drawn.rclBkGround.right - drawn.rclBkGround.left, measured.cx);
            EXPECT_GT(measured.cx, 0);
            // The glyphs drawn last stand inside the measured width.
            const GLYPHPOS& last = drawn.pgp[drawn.cGlyphs - 1];
            EXPECT_LT(last.ptl.x, drawn.rclBkGround.right);
        }
    }
}

// Strings laid out by shaping reach drivers as glyph indices, as complex-script text does.
TEST(TextLayout, ShapedStringsReachDriversAsGlyphIndices) {
    const auto font = Verdana();
    TextString latin(*font, u"Card", {0, 40});
    EXPECT_EQ(latin.flAccel & SO_GLYPHINDEX_TEXTOUT, 0u);
    EXPECT_NE(latin.pwszOrg, nullptr);
    TextString arabic(*font, kBayt, {0, 40});
    EXPECT_NE(arabic.flAccel & SO_GLYPHINDEX_TEXTOUT, 0u);
    EXPECT_EQ(arabic.pwszOrg, nullptr);
    EXPECT_EQ(arabic.cGlyphs, 3u);
}

}  // namespace
