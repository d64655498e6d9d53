// EngTextOut: the opaque rectangle, then the glyphs and the extra rectangles (underlines,
// strike-outs) as one coverage mask, so that no pixel is drawn twice.
#include <algorithm>
#include <optional>
#include <vector>

#include <platform_extensions.h>

#include "gdi_engine/clip_region.h"
#include "gdi_engine/raster_op.h"
#include "gdi_engine/rect_math.h"

namespace platform::gdi {
namespace {

struct PlacedGlyph {
    POINTL at;  // the bitmap's top left pixel
    const GLYPHBITS* bits;
};

const GLYPHBITS* BitsOf(const GLYPHPOS& position, FONTOBJ* font) {
    if (position.pgdf)
        return position.pgdf->pgb;
    HGLYPH glyph = position.hg;
    GLYPHDATA* data = nullptr;
    if (!font ||
        !FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &glyph, reinterpret_cast<PVOID*>(&data))) {
        return nullptr;
    }
    return data->gdf.pgb;
}

std::vector<PlacedGlyph> PlacedGlyphs(STROBJ* string, FONTOBJ* font) {
    std::vector<PlacedGlyph> placed;
    STROBJ_vEnumStart(string);
    bool more = true;
    while (more) {
        ULONG count = 0;
        GLYPHPOS* positions = nullptr;
        more = STROBJ_bEnum(string, &count, &positions);
        for (ULONG i = 0; i < count; ++i) {
            const GLYPHBITS* bits = BitsOf(positions[i], font);
            if (!bits)
                continue;
            placed.push_back({{ClampToLong(int64_t{positions[i].ptl.x} + bits->ptlOrigin.x),
                               ClampToLong(int64_t{positions[i].ptl.y} + bits->ptlOrigin.y)},
                              bits});
        }
    }
    return placed;
}

// The rectangles up to the one whose coordinates are all zero.
std::vector<RECTL> ExtraRects(const RECTL* extra) {
    std::vector<RECTL> rects;
    for (; extra && (extra->left || extra->top || extra->right || extra->bottom); ++extra) {
        rects.push_back(Ordered(*extra));
    }
    return rects;
}

RECTL BoxOf(const PlacedGlyph& glyph) {
    return {glyph.at.x, glyph.at.y, ClampToLong(int64_t{glyph.at.x} + glyph.bits->sizlBitmap.cx),
            ClampToLong(int64_t{glyph.at.y} + glyph.bits->sizlBitmap.cy)};
}

RECTL Union(const std::optional<RECTL>& a, const RECTL& b) {
    if (!a)
        return b;
    return {std::min(a->left, b.left), std::min(a->top, b.top), std::max(a->right, b.right),
            std::max(a->bottom, b.bottom)};
}

// Only the part of the glyph inside the mask is looked at.
void CoverGlyph(CoverageMask& mask, const PlacedGlyph& glyph) {
    const RECTL part = Intersect(BoxOf(glyph), mask.bounds);
    const LONG rowBytes = (glyph.bits->sizlBitmap.cx + 7) / 8;
    for (LONG y = part.top; y < part.bottom; ++y) {
        const BYTE* bits = glyph.bits->aj + (int64_t{y} - glyph.at.y) * rowBytes;
        BYTE* covered = mask.Row(y) + (part.left - mask.bounds.left);
        for (int64_t bit = int64_t{part.left} - glyph.at.x; bit < int64_t{part.right} - glyph.at.x;
             ++bit, ++covered) {
            if (bits[bit / 8] & (0x80 >> (bit % 8)))
                *covered = 255;
        }
    }
}

void CoverRect(CoverageMask& mask, const RECTL& rect) {
    const RECTL part = Intersect(rect, mask.bounds);
    for (LONG y = part.top; y < part.bottom; ++y) {
        BYTE* covered = mask.Row(y) + (part.left - mask.bounds.left);
        std::fill_n(covered, part.right - part.left, BYTE{255});
    }
}

CoverageMask TextCoverage(const SURFOBJ& surface, const CLIPOBJ* clip,
                          const std::vector<PlacedGlyph>& glyphs,
                          const std::vector<RECTL>& extras) {
    std::optional<RECTL> reach;
    for (const PlacedGlyph& glyph : glyphs)
        reach = Union(reach, BoxOf(glyph));
    for (const RECTL& rect : extras)
        reach = Union(reach, rect);
    CoverageMask mask(ClipBounds(clip, Intersect(reach.value_or(RECTL{}), SurfaceRect(surface))));
    for (const PlacedGlyph& glyph : glyphs)
        CoverGlyph(mask, glyph);
    for (const RECTL& rect : extras)
        CoverRect(mask, rect);
    return mask;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL APIENTRY EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                         RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                         MIX mix) try {
    if (!pso || !pstro || !pboFore)
        return FALSE;
    if (prclOpaque && pboOpaque) {
        constexpr MIX kCopyPen = 0x0D0D;
        RasterInputs inputs;
        inputs.brush = pboOpaque;
        inputs.brushOrigin = pptlOrg ? *pptlOrg : POINTL{0, 0};
        if (!ApplyRaster(*pso, Ordered(*prclOpaque), pco, Rop4OfMix(kCopyPen), inputs)) {
            return FALSE;
        }
    }
    const CoverageMask mask =
        TextCoverage(*pso, pco, PlacedGlyphs(pstro, pfo), ExtraRects(prclExtra));
    return ApplyCoverage(*pso, mask, pco, pboFore, pptlOrg, mix) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)
