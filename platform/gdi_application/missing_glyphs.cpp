// How many glyphs of a text a DC draws as the missing-glyph box, for tests and tools.
#include <platform_test_controls.h>

#include "gdi_application/device_context.h"
#include "gdi_engine/text_layout.h"

namespace platform::gdi {

int MissingGlyphCount(HDC hdc, std::u16string_view text) {
    const auto dc = FindDc(hdc);
    Font* font = dc ? dc->RealizedFont() : nullptr;
    if (!font)
        return -1;
    int missing = 0;
    for (const LaidGlyph& glyph : LayOutText(*font, text, TextEncoding::Characters, false).glyphs) {
        if (IsMissingGlyph(glyph.glyph) && text[glyph.firstUnit] >= 0x20)
            ++missing;
    }
    return missing;
}

}  // namespace platform::gdi
