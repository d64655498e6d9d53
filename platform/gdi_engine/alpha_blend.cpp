// EngAlphaBlend: the source, stretched to the destination rectangle (COLORONCOLOR), is laid over
// the destination. With SCA the constant alpha and a the source pixel's alpha (its byte 3 under
// AC_SRC_ALPHA, its colours then premultiplied; else 255), each channel becomes
//     (s * SCA * 255 + d * (255 * 255 - a * SCA)) / (255 * 255), rounded,
// which is s + (1 - a) * d for SCA 255 and s * SCA + d * (1 - SCA) without per-pixel alpha. When
// both bitmaps are 32 bpp, byte 3 (alpha) is blended alike.
#include "gdi_engine/alpha_blend.h"

#include <algorithm>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_engine/clip_region.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/resample.h"
#include "gdi_engine/xlate.h"

namespace platform::gdi {
namespace {

constexpr ULONG kOpaque = 255;
constexpr ULONG kScale = 255 * 255;

ULONG Blended(ULONG source, ULONG destination, ULONG alpha, ULONG constantAlpha) {
    const ULONG sum = source * constantAlpha * 255 + destination * (kScale - alpha * constantAlpha);
    return std::min<ULONG>((sum + kScale / 2) / kScale, 255);
}

ULONG Channel(COLORREF color, int channel) {
    return (color >> (8 * channel)) & 0xFF;
}

class Blender {
public:
    Blender(const BLENDFUNCTION& blend, const ColorSides& sides, const SURFOBJ& source,
            const SURFOBJ& destination)
        : constantAlpha_(blend.SourceConstantAlpha),
          perPixel_(blend.AlphaFormat & AC_SRC_ALPHA),
          alphaBytes_(source.iBitmapFormat == BMF_32BPP && destination.iBitmapFormat == BMF_32BPP),
          sides_(sides) {}

    ULONG Pixel(ULONG sourceValue, ULONG destinationValue) const {
        const ULONG sourceAlpha = sourceValue >> 24;
        const ULONG alpha = perPixel_ ? sourceAlpha : kOpaque;
        const COLORREF source = sides_.source.ColorOf(sourceValue);
        const COLORREF destination = sides_.destination.ColorOf(destinationValue);
        COLORREF color = 0;
        for (int channel = 0; channel < 3; ++channel) {
            color |= Blended(Channel(source, channel), Channel(destination, channel), alpha,
                             constantAlpha_)
                     << (8 * channel);
        }
        const ULONG value = sides_.destination.ValueOf(color);
        if (!alphaBytes_)
            return value;
        return value | Blended(sourceAlpha, destinationValue >> 24, alpha, constantAlpha_) << 24;
    }

private:
    ULONG constantAlpha_;
    bool perPixel_;
    bool alphaBytes_;
    const ColorSides& sides_;
};

// Blends the rectangle of the destination with the stretched source laid out from `origin`.
void BlendRect(SURFOBJ& destination, const SURFOBJ& stretched, POINTL origin, const RECTL& rect,
               const Blender& blender) {
    const LONG count = rect.right - rect.left;
    std::vector<ULONG> row(static_cast<size_t>(count)), over(static_cast<size_t>(count));
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        ReadPixels(destination, rect.left, y, count, row.data());
        ReadPixels(stretched, rect.left - origin.x, y - origin.y, count, over.data());
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = blender.Pixel(over[i], row[i]);
        WritePixels(destination, rect.left, y, count, row.data());
    }
}

}  // namespace

bool IsValidBlend(const BLENDFUNCTION& blend, ULONG sourceFormat) {
    const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
    return blend.BlendOp == AC_SRC_OVER && blend.BlendFlags == 0 &&
           (blend.AlphaFormat & ~AC_SRC_ALPHA) == 0 && (!perPixel || sourceFormat == BMF_32BPP);
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL APIENTRY EngAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                            RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj) try {
    if (!IsDrawable(psoDest) || !IsDrawable(psoSrc) || !prclDest || !prclSrc || !pBlendObj)
        return FALSE;
    const BLENDFUNCTION& blend = pBlendObj->BlendFunction;
    const auto sides = ColorSidesOf(pxlo, psoSrc->iBitmapFormat, psoDest->iBitmapFormat);
    if (!IsValidBlend(blend, psoSrc->iBitmapFormat) || !sides || IsEmpty(*prclDest) ||
        IsEmpty(*prclSrc))
        return FALSE;
    const Stretch stretch{{prclDest->left, prclDest->right, prclSrc->left, prclSrc->right},
                          {prclDest->top, prclDest->bottom, prclSrc->top, prclSrc->bottom}};
    RECTL visible = ClipBounds(pco, Intersect(*prclDest, SurfaceRect(*psoDest)));
    visible = InsideSource(stretch, visible, psoSrc->sizlBitmap);
    if (IsEmpty(visible))
        return TRUE;
    const auto stretched = ResampledArea(*psoSrc, stretch, visible, psoSrc->iBitmapFormat, nullptr,
                                         COLORONCOLOR, nullptr);
    if (!stretched)
        return FALSE;
    const Blender blender(blend, *sides, *psoSrc, *psoDest);
    for (const RECTL& rect : VisibleRects(pco, visible))
        BlendRect(*psoDest, stretched->object, {visible.left, visible.top}, rect, blender);
    return TRUE;
}
EXPORT_GUARD(FALSE)
