// Strings of glyphs (STROBJ) placed for drawing, and the measures of text.
//
// For the application side:
//   TextString(font, text, origin, advances)   glyphs of a UTF-16 string starting at `origin`,
//                     the reference point on the baseline of the first character; `advances`
//                     (ExtTextOut's lpDx, optional) has one entry per UTF-16 unit, in pixels
//                     along the baseline, a surrogate pair advancing by the sum of its two
//   CharacterAdvances(font, text)               each UTF-16 unit's advance (0 for the second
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

class TextString : public STROBJ {
public:
    TextString(Font& font, std::u16string_view text, POINTL origin,
               std::span<const LONG> advances = {});
    TextString(const TextString&) = delete;
    TextString& operator=(const TextString&) = delete;

    void StartEnumeration() { enumerated_ = false; }
    bool Enumerate(ULONG* count, GLYPHPOS** glyphs);

private:
    std::u16string text_;
    std::vector<GLYPHPOS> glyphs_;
    bool enumerated_ = false;
};

std::vector<LONG> CharacterAdvances(Font& font, std::u16string_view text);
SIZE TextExtent(Font& font, std::u16string_view text);

}  // namespace platform::gdi
