// Text laid out into glyphs in the order they are drawn. Text of the simple scripts, written
// left to right, takes each character's glyph in turn (from a linked face where the font's own
// lacks it). Text with right-to-left characters, or read right to left, or of a script that
// needs shaping goes through the bidirectional algorithm (FriBidi) into runs that are shaped
// (HarfBuzz) one face at a time and placed in visual order.
#pragma once

#include <string_view>
#include <vector>

#include <winddi.h>

#include "gdi_engine/font.h"

namespace platform::gdi {

enum class TextEncoding { Characters, GlyphIndices };

struct LaidGlyph {
    HGLYPH glyph;
    size_t firstUnit;  // the first UTF-16 unit the glyph stands for
    size_t units;      // the units it stands for; 0 for the further glyphs of a cluster
    double advance;    // pixels along the baseline
    LONG offsetAlong;  // pixels from the pen, along and above the baseline
    LONG offsetUp;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    bool reordered = false;  // shaped or in visual order: glyphs no longer follow the characters
};

TextLayout LayOutText(Font& font, std::u16string_view text, TextEncoding encoding,
                      bool rightToLeftReading);

}  // namespace platform::gdi
