#include "gdi_engine/text_string.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <platform_extensions.h>

#include "gdi_engine/escapement.h"
#include "gdi_engine/wide_math.h"

namespace platform::gdi {
namespace {

// The unit step along the baseline in device space, where y grows downwards.
struct Direction {
    double x;
    double y;
};

Direction BaselineOf(LONG escapement) {
    const Turn turn = TurnOf(escapement);
    return {turn.cosine, -turn.sine};
}

FLONG AccelerationOf(LONG escapement, bool defaultPlacement) {
    FLONG flags = defaultPlacement ? SO_FLAG_DEFAULT_PLACEMENT : 0;
    switch (NormalTenths(escapement)) {
        case 0:
            return flags | SO_HORIZONTAL;
        case 900:
            return flags | SO_VERTICAL | SO_REVERSED;
        case 1800:
            return flags | SO_HORIZONTAL | SO_REVERSED;
        case 2700:
            return flags | SO_VERTICAL;
        default:
            return flags;
    }
}

POINTL PointAlong(POINTL origin, Direction direction, double pixels) {
    return {ClampToLong(origin.x + int64_t{RoundToLong(direction.x * pixels)}),
            ClampToLong(origin.y + int64_t{RoundToLong(direction.y * pixels)})};
}

// The box of the character cells: `length` pixels along the baseline, from the ascent above
// it to the descent below.
RECTL CellBox(POINTL origin, Direction along, double length, const FontMetrics& metrics) {
    const Direction up{along.y, -along.x};
    double left = origin.x, top = origin.y, right = origin.x, bottom = origin.y;
    for (const double a : {0.0, length}) {
        for (const double u : {double(metrics.ascent), -double(metrics.descent)}) {
            const double x = origin.x + along.x * a + up.x * u;
            const double y = origin.y + along.y * a + up.y * u;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return {RoundToLong(std::floor(left + 1e-9)), RoundToLong(std::floor(top + 1e-9)),
            RoundToLong(std::ceil(right - 1e-9)), RoundToLong(std::ceil(bottom - 1e-9))};
}

}  // namespace

TextString::TextString(Font& font, std::u16string_view text, POINTL origin,
                       std::span<const LONG> advances, TextEncoding encoding,
                       bool rightToLeftReading)
    : STROBJ{}, text_(text) {
    const Direction along = BaselineOf(font.Escapement());
    const Direction up{along.y, -along.x};
    const TextLayout layout = LayOutText(font, text_, encoding, rightToLeftReading);
    double pen = 0;  // pixels along the baseline
    for (const LaidGlyph& glyph : layout.glyphs) {
        const GLYPHDATA* data = font.Glyph(glyph.glyph);
        POINTL at = PointAlong(origin, along, pen + glyph.offsetAlong);
        at = PointAlong(at, up, glyph.offsetUp);
        glyphs_.push_back({glyph.glyph, data ? const_cast<GLYPHDEF*>(&data->gdf) : nullptr, at});
        const size_t end = glyph.firstUnit + glyph.units;
        if (glyph.units > 0 && end <= advances.size()) {
            pen += std::accumulate(advances.begin() + glyph.firstUnit, advances.begin() + end, 0L);
        } else {
            pen += glyph.advance;
        }
    }
    const bool glyphIndices = encoding == TextEncoding::GlyphIndices || layout.reordered;
    cGlyphs = static_cast<ULONG>(glyphs_.size());
    flAccel = AccelerationOf(font.Escapement(), advances.empty()) |
              (glyphIndices ? SO_GLYPHINDEX_TEXTOUT : 0);
    rclBkGround = CellBox(origin, along, pen, font.Metrics());
    pgp = glyphs_.data();
    pwszOrg = glyphIndices ? nullptr : text_.data();
}

bool TextString::Enumerate(ULONG* count, GLYPHPOS** glyphs) {
    *count = enumerated_ ? 0 : cGlyphs;
    *glyphs = enumerated_ ? nullptr : pgp;
    enumerated_ = true;
    return false;
}

std::vector<LONG> CharacterAdvances(Font& font, std::u16string_view text, TextEncoding encoding,
                                    bool rightToLeftReading) {
    std::vector<LONG> advances(text.size(), 0);
    for (const LaidGlyph& glyph : LayOutText(font, text, encoding, rightToLeftReading).glyphs)
        advances[glyph.firstUnit] += static_cast<LONG>(std::lround(glyph.advance));
    return advances;
}

SIZE TextExtent(Font& font, std::u16string_view text, bool rightToLeftReading) {
    const std::vector<LONG> advances =
        CharacterAdvances(font, text, TextEncoding::Characters, rightToLeftReading);
    return {std::accumulate(advances.begin(), advances.end(), 0), font.Metrics().height};
}

}  // namespace platform::gdi

using namespace platform::gdi;

VOID APIENTRY STROBJ_vEnumStart(STROBJ* pstro) try {
    static_cast<TextString*>(pstro)->StartEnumeration();
}
EXPORT_GUARD()

BOOL APIENTRY STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos) try {
    return static_cast<TextString*>(pstro)->Enumerate(pc, ppgpos) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)
