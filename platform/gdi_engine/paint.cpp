// EngPaint and EngEraseSurface: filling a region with a brush or a colour.
#include <platform_extensions.h>

#include "gdi_engine/clip_region.h"
#include "gdi_engine/raster_op.h"
#include "gdi_engine/rect_math.h"

using namespace platform::gdi;

BOOL APIENTRY EngPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                       MIX mix) try {
    if (!pso)
        return FALSE;
    RasterInputs inputs;
    inputs.brush = pbo;
    inputs.brushOrigin = pptlBrushOrg ? *pptlBrushOrg : POINTL{0, 0};
    const RECTL area = ClipBounds(pco, SurfaceRect(*pso));
    return ApplyRaster(*pso, area, pco, Rop4OfMix(mix), inputs) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor) try {
    if (!pso || !prcl)
        return FALSE;
    constexpr Rop4Parts kPatternCopy{0xF0, 0xF0};
    BRUSHOBJ colour{};
    colour.iSolidColor = iColor;
    RasterInputs inputs;
    inputs.brush = &colour;
    return ApplyRaster(*pso, Ordered(*prcl), nullptr, kPatternCopy, inputs) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)
