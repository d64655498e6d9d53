#include "gdi_application/text_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "gdi_engine/escapement.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/wide_math.h"

namespace platform::gdi {
namespace {

// The step along the baseline of `pixels`, in device space (y grows downwards).
POINT AlongBaseline(LONG escapement, double pixels) {
    const Turn turn = TurnOf(escapement);
    return {RoundToLong(turn.cosine * pixels), RoundToLong(-turn.sine * pixels)};
}

// The step `pixels` towards the glyphs' bottom, across the baseline.
POINT Downwards(LONG escapement, double pixels) {
    const Turn turn = TurnOf(escapement);
    return {RoundToLong(turn.sine * pixels), RoundToLong(turn.cosine * pixels)};
}

LONG Sum(std::initializer_list<int64_t> terms) {
    int64_t sum = 0;
    for (const int64_t term : terms)
        sum += term;
    return ClampToLong(sum);
}

RECTL Union(const RECTL& a, const RECTL& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

POINTL AlignedOrigin(POINT reference, UINT align, LONG width, const Font& font) {
    const FontMetrics& metrics = font.Metrics();
    const double along = (align & TA_CENTER) == TA_CENTER  ? -width / 2.0
                         : (align & TA_CENTER) == TA_RIGHT ? -width
                                                           : 0;
    const double down = (align & TA_BASELINE) == TA_BASELINE ? 0
                        : (align & TA_BASELINE) == TA_BOTTOM ? -metrics.descent
                                                             : metrics.ascent;
    const POINT a = AlongBaseline(font.Escapement(), along);
    const POINT d = Downwards(font.Escapement(), down);
    return {Sum({reference.x, a.x, d.x}), Sum({reference.y, a.y, d.y})};
}

std::vector<RECTL> DecorationRects(const Font& font, POINTL origin, LONG width) {
    const FontMetrics& m = font.Metrics();
    std::vector<RECTL> extras;
    if (NormalTenths(font.Escapement()) != 0)
        return extras;
    if (m.underline) {
        const LONG top = Sum({origin.y, m.underlinePosition});
        extras.push_back({origin.x, top, Sum({origin.x, width}), Sum({top, m.underlineThickness})});
    }
    if (m.strikeOut) {
        const LONG top = Sum({origin.y, -int64_t{m.strikeoutPosition}});
        extras.push_back({origin.x, top, Sum({origin.x, width}), Sum({top, m.strikeoutThickness})});
    }
    if (!extras.empty())
        extras.push_back({0, 0, 0, 0});
    return extras;
}

RECTL InkBounds(const TextString& string, const std::vector<RECTL>& extras,
                const std::optional<RECTL>& opaque) {
    RECTL bounds = string.rclBkGround;
    for (ULONG i = 0; i < string.cGlyphs; ++i) {
        const GLYPHPOS& glyph = string.pgp[i];
        if (!glyph.pgdf || !glyph.pgdf->pgb)
            continue;
        const GLYPHBITS& bits = *glyph.pgdf->pgb;
        const LONG left = Sum({glyph.ptl.x, bits.ptlOrigin.x});
        const LONG top = Sum({glyph.ptl.y, bits.ptlOrigin.y});
        bounds = Union(
            bounds, {left, top, Sum({left, bits.sizlBitmap.cx}), Sum({top, bits.sizlBitmap.cy})});
    }
    for (const RECTL& extra : extras)
        bounds = Union(bounds, extra);
    return opaque ? Union(bounds, *opaque) : bounds;
}

POINT CurrentPositionStep(UINT align, LONG width, const Font& font) {
    const LONG sign = (align & TA_CENTER) == TA_LEFT ? 1 : (align & TA_CENTER) == TA_RIGHT ? -1 : 0;
    return AlongBaseline(font.Escapement(), sign * width);
}

}  // namespace platform::gdi
