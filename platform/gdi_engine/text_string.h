// Strings of glyphs (STROBJ) placed for drawing, and the measures of text.
//
// For the application side:
//   TextString(font, text, origin, advances, encoding, rightToLeftReading)
//                     glyphs of a UTF-16 string laid out (text_layout.h) from `origin`, the
//                     reference point on the baseline of the first glyph drawn; `advances`
//                     (ExtTextOut's lpDx, optional) has one entry per UTF-16 unit, in pixels
//                     along the baseline, a glyph advancing by the sum of the units it stands
//                     for. With TextEncoding::GlyphIndices every unit is a glyph index of the
//                     font (ETO_GLYPH_INDEX); such strings, and strings that were shaped or
//                     reordered, are marked SO_GLYPHINDEX_TEXTOUT and have no pwszOrg
//   CharacterAdvances(font, text, encoding, rightToLeftReading)
//                     each UTF-16 unit's advance: a glyph's advance goes to the first unit it
//                     stands for (0 for the second half of a surrogate pair)
//   TextExtent(font, text, rightToLeftReading)  the advances' sum and the font's height
// The font must outlive its strings. Text alignment other than baseline-left is the caller's
// to apply to the origin with the font's metrics.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <winddi.h>

#include "gdi_engine/font.h"
#include "gdi_engine/text_layout.h"

namespace platform::gdi {

class TextString : public STROBJ {
public:
    TextString(Font& font, std::u16string_view text, POINTL origin,
               std::span<const LONG> advances = {},
               TextEncoding encoding = TextEncoding::Characters, bool rightToLeftReading = false);
    TextString(const TextString&) = delete;
    TextString& operator=(const TextString&) = delete;

    void StartEnumeration() { enumerated_ = false; }
    bool Enumerate(ULONG* count, GLYPHPOS** glyphs);

private:
    std::u16string text_;
    std::vector<GLYPHPOS> glyphs_;
    bool enumerated_ = false;
};

std::vector<LONG> CharacterAdvances(Font& font, std::u16string_view text,
                                    TextEncoding encoding = TextEncoding::Characters,
                                    bool rightToLeftReading = false);
SIZE TextExtent(Font& font, std::u16string_view text, bool rightToLeftReading = false);

}  // namespace platform::gdi
