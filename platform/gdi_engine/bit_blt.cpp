// EngBitBlt and EngCopyBits: block transfers with raster operations.
#include <platform_extensions.h>

#include "gdi_engine/raster_op.h"
#include "gdi_engine/rect_math.h"

namespace platform::gdi {
namespace {

POINTL PointOr(const POINTL* point, POINTL fallback) {
    return point ? *point : fallback;
}

// The offset from the area to the point; one beyond the LONG range reaches outside any bitmap
// either way.
POINTL OffsetTo(const POINTL* point, const RECTL& area) {
    const POINTL at = PointOr(point, {0, 0});
    return {ClampToLong(int64_t{at.x} - area.left), ClampToLong(int64_t{at.y} - area.top)};
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL APIENTRY EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                        XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                        BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) try {
    if (!psoTrg || !prclTrg)
        return FALSE;
    const RECTL area = Ordered(*prclTrg);
    RasterInputs inputs;
    inputs.source = psoSrc;
    inputs.sourceOffset = OffsetTo(pptlSrc, area);
    inputs.xlate = pxlo;
    inputs.mask = psoMask;
    inputs.maskOffset = OffsetTo(pptlMask, area);
    inputs.brush = pbo;
    inputs.brushOrigin = PointOr(pptlBrush, {0, 0});
    return ApplyRaster(*psoTrg, area, pco, SplitRop4(rop4), inputs) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                          RECTL* prclDest, POINTL* pptlSrc) try {
    constexpr ROP4 kSourceCopy = 0xCCCC;
    return EngBitBlt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr,
                     nullptr, kSourceCopy);
}
EXPORT_GUARD(FALSE)
