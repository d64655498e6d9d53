// Single pixels: SetPixel draws one in a colour (through DrvBitBlt when the surface hooks it),
// GetPixel reads one back. Both answer CLR_INVALID outside the visible region.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/ddi_call.h"
#include "gdi_application/drawing_clip.h"
#include "gdi_application/realize.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/wide_math.h"

using namespace platform::gdi;

namespace {

RECTL PixelAt(POINT at) {
    return {at.x, at.y, ClampToLong(int64_t{at.x} + 1), ClampToLong(int64_t{at.y} + 1)};
}

}  // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    const DrawingTarget target = dc->Target();
    if (!target.surface)
        return platform::Fail(ERROR_NOT_SUPPORTED, COLORREF{CLR_INVALID});
    RECTL pixel = PixelAt(dc->ToDevice(POINT{x, y}));
    auto clip = ClipFor(*dc, pixel);
    if (!clip)
        return CLR_INVALID;
    const auto brush = SolidBrush(*dc, color);
    POINTL origin{0, 0};
    constexpr ROP4 kPatternCopy = 0xF0F0;
    if (!CallDdi(target, HOOK_BITBLT, INDEX_DrvBitBlt, EngBitBlt, target.surface,
                 static_cast<SURFOBJ*>(nullptr), static_cast<SURFOBJ*>(nullptr), &*clip,
                 static_cast<XLATEOBJ*>(nullptr), &pixel, static_cast<POINTL*>(nullptr),
                 static_cast<POINTL*>(nullptr), static_cast<BRUSHOBJ*>(brush.get()), &origin,
                 kPatternCopy)) {
        return CLR_INVALID;
    }
    return dc->Colors().ColorOf(brush->iSolidColor);
}
EXPORT_GUARD(CLR_INVALID)

COLORREF GetPixel(HDC hdc, int x, int y) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    const SURFOBJ* surface = dc->Target().surface;
    if (!IsDrawable(surface))
        return platform::Fail(ERROR_NOT_SUPPORTED, COLORREF{CLR_INVALID});
    const POINT at = dc->ToDevice(POINT{x, y});
    if (!ClipFor(*dc, PixelAt(at)))
        return CLR_INVALID;
    return dc->Colors().ColorOf(ReadPixel(*surface, at.x, at.y));
}
EXPORT_GUARD(CLR_INVALID)
