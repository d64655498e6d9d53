// Where a string goes on the page: the start of its baseline from the reference point of the
// DC's text alignment (TA_LEFT, TA_RIGHT, TA_CENTER with TA_TOP, TA_BASELINE, TA_BOTTOM, turned
// with the font's escapement), the move of the current position (TA_UPDATECP), the underline
// and strike-out rectangles, and the pixels the whole string reaches.
#pragma once

#include <optional>
#include <vector>

#include <windows.h>

#include "gdi_engine/text_string.h"

namespace platform::gdi {

POINTL AlignedOrigin(POINT reference, UINT align, LONG width, const Font& font);
// Along the baseline: `width` for TA_LEFT, back for TA_RIGHT, nothing for TA_CENTER.
POINT CurrentPositionStep(UINT align, LONG width, const Font& font);
// Underline and strike-out rectangles of horizontal text, ended by an all-zero rectangle;
// none for a font without them or turned text.
std::vector<RECTL> DecorationRects(const Font& font, POINTL origin, LONG width);
RECTL InkBounds(const TextString& string, const std::vector<RECTL>& decorations,
                const std::optional<RECTL>& opaque);

}  // namespace platform::gdi
