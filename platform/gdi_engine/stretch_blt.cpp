// EngStretchBlt and EngStretchBltROP: the source (and mask) is first resampled to the
// destination's size and format, then combined like a block transfer. Destination pixels whose
// source (or mask) pixels lie outside their bitmap stay as they are.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_engine/clip_region.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/raster_op.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/resample.h"
#include "gdi_engine/surface.h"

namespace platform::gdi {
namespace {

// The mask lines up with the source rectangle, its top left pixel at maskAt.
Stretch MaskStretch(const Stretch& source, POINTL maskAt) {
    const int64_t dx = maskAt.x - std::min(source.x.sourceFrom, source.x.sourceTo);
    const int64_t dy = maskAt.y - std::min(source.y.sourceFrom, source.y.sourceTo);
    Stretch mask = source;
    mask.x.sourceFrom += dx;
    mask.x.sourceTo += dx;
    mask.y.sourceFrom += dy;
    mask.y.sourceTo += dy;
    return mask;
}

// The addresses of a bitmap's scan lines, lowest first, one past the last.
std::pair<uintptr_t, uintptr_t> ScanMemory(const SURFOBJ& surface) {
    const auto scan0 = reinterpret_cast<uintptr_t>(surface.pvScan0);
    const auto lastLine = static_cast<intptr_t>(surface.lDelta) * (surface.sizlBitmap.cy - 1);
    return {scan0 + std::min<intptr_t>(lastLine, 0),
            scan0 + std::max<intptr_t>(lastLine, 0) + std::abs(surface.lDelta)};
}

// Every source pixel is read before a pixel that shares its memory is written: the bitmaps
// do not share memory, or each pixel is its own source.
bool ReadsBeforeWrites(const SURFOBJ& destination, const SURFOBJ& source, const RECTL& destRect,
                       const RECTL& sourceRect) {
    const auto [destinationFirst, destinationEnd] = ScanMemory(destination);
    const auto [sourceFirst, sourceEnd] = ScanMemory(source);
    if (destinationEnd <= sourceFirst || sourceEnd <= destinationFirst)
        return true;
    return destination.pvScan0 == source.pvScan0 && destination.lDelta == source.lDelta &&
           destination.iBitmapFormat == source.iBitmapFormat && destRect.left == sourceRect.left &&
           destRect.top == sourceRect.top && destRect.right == sourceRect.right &&
           destRect.bottom == sourceRect.bottom;
}

// A plain copy inside at most one clip rectangle can resample straight into the destination
// instead of through a bitmap of its own.
bool CopiesStraightIn(const SURFOBJ& destination, const SURFOBJ& source, const CLIPOBJ* clip,
                      const RECTL& destRect, const RECTL& sourceRect, DWORD rop4) {
    constexpr DWORD kSourceCopy = 0xCCCC;
    return rop4 == kSourceCopy && (!clip || clip->iDComplexity != DC_COMPLEX) &&
           ReadsBeforeWrites(destination, source, destRect, sourceRect);
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL APIENTRY EngStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                               XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL*, RECTL* prclDest,
                               RECTL* prclSrc, POINTL* pptlMask, ULONG iMode, BRUSHOBJ* pbo,
                               DWORD rop4) try {
    if (!IsDrawable(psoDest) || !IsDrawable(psoSrc) || !prclDest || !prclSrc)
        return FALSE;
    if (psoMask && !IsDrawable(psoMask))
        return FALSE;
    if (IsEmpty(Ordered(*prclSrc)))
        return FALSE;
    const Stretch stretch{{prclDest->left, prclDest->right, prclSrc->left, prclSrc->right},
                          {prclDest->top, prclDest->bottom, prclSrc->top, prclSrc->bottom}};
    const Stretch maskStretch = MaskStretch(stretch, pptlMask ? *pptlMask : POINTL{0, 0});
    RECTL visible = ClipBounds(pco, Intersect(Ordered(*prclDest), SurfaceRect(*psoDest)));
    visible = InsideSource(stretch, visible, psoSrc->sizlBitmap);
    if (psoMask)
        visible = InsideSource(maskStretch, visible, psoMask->sizlBitmap);
    if (IsEmpty(visible))
        return TRUE;
    if (!psoMask && CopiesStraightIn(*psoDest, *psoSrc, pco, *prclDest, *prclSrc, rop4)) {
        ResampleArea(*psoSrc, stretch, visible, *psoDest, {visible.left, visible.top}, pxlo, iMode,
                     pca);
        return TRUE;
    }
    const auto source =
        ResampledArea(*psoSrc, stretch, visible, psoDest->iBitmapFormat, pxlo, iMode, pca);
    std::unique_ptr<Surface> mask;
    if (psoMask)
        mask =
            ResampledArea(*psoMask, maskStretch, visible, BMF_1BPP, nullptr, COLORONCOLOR, nullptr);
    if (!source || (psoMask && !mask))
        return FALSE;
    RasterInputs inputs;
    inputs.source = &source->object;
    inputs.sourceOffset = {-visible.left, -visible.top};
    inputs.mask = mask ? &mask->object : nullptr;
    inputs.maskOffset = inputs.sourceOffset;
    inputs.brush = pbo;
    return ApplyRaster(*psoDest, visible, pco, SplitRop4(rop4), inputs) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                            XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg,
                            RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask, ULONG iMode) try {
    constexpr DWORD kSourceCopy = 0xCCCC;
    constexpr DWORD kSourceWhereMasked = 0xAACC;
    return EngStretchBltROP(psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc,
                            pptlMask, iMode, nullptr, psoMask ? kSourceWhereMasked : kSourceCopy);
}
EXPORT_GUARD(FALSE)
