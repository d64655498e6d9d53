// Strings of glyphs (STROBJ) placed for drawing, and the measures of text.
//
// For the application side:
//   TextString(font, text, origin, advances, encoding)   glyphs of a UTF-16 string starting
//                     at `origin`, the reference point on the baseline of the first
//                     character; `advances` (ExtTextOut's lpDx, optional) has one entry per
//                     UTF-16 unit, in pixels along the baseline, a surrogate pair advancing by
//                     the sum of its two. With TextEncoding::GlyphIndices every unit is a glyph
//                     index of the font (ETO_GLYPH_INDEX): the string is marked
//                     SO_GLYPHINDEX_TEXTOUT and has no pwszOrg
//   CharacterAdvances(font, text, encoding)     each UTF-16 unit's advance (0 for the second
//                     half of a surrogate pair)
//   TextExtent(font, text)                      the advances' sum and the font's height
// The font must outlive its strings. Text alignment other than baseline-left is the caller's
// to apply to the origin with the font's metrics.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <winddi.h>

#include "gdi_engine/font.h"

namespace platform::gdi {

enum class TextEncoding { Characters, GlyphIndices };

class TextString : public STROBJ {
public:
    TextString(Font& font, std::u16string_view text, POINTL origin,
               std::span<const LONG> advances = {},
               TextEncoding encoding = TextEncoding::Characters);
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
                                    TextEncoding encoding = TextEncoding::Characters);
SIZE TextExtent(Font& font, std::u16string_view text);

}  // namespace platform::gdi
