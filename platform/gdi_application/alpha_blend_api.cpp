// AlphaBlend: a source DC's pixels laid over the destination with constant and per-pixel alpha,
// through the driver's DrvAlphaBlend when the surface hooks it, else the engine.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/blit.h"
#include "gdi_application/ddi_call.h"
#include "gdi_application/drawing_clip.h"
#include "gdi_engine/alpha_blend.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/xlate.h"

using namespace platform::gdi;

// No mirroring: negative extents fail, as does a source rectangle reaching outside its bitmap
// or overlapping the destination on the same bitmap.
BOOL AlphaBlend(HDC hdcDest, int xDest, int yDest, int widthDest, int heightDest, HDC hdcSrc,
                int xSrc, int ySrc, int widthSrc, int heightSrc, BLENDFUNCTION blend) try {
    const auto dc = FindDc(hdcDest);
    const auto source = dc ? FindDc(hdcSrc) : nullptr;
    if (!source)
        return FALSE;
    const DrawingTarget target = dc->Target();
    SURFOBJ* sourceSurface = source->Target().surface;
    if (!target.surface || !sourceSurface)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const RECTL to = dc->ToDevice(BlockBox(xDest, yDest, widthDest, heightDest));
    const RECTL from = source->ToDevice(BlockBox(xSrc, ySrc, widthSrc, heightSrc));
    const bool negative = widthDest < 0 || heightDest < 0 || widthSrc < 0 || heightSrc < 0;
    const bool overlapping = target.surface == sourceSurface && !IsEmpty(Intersect(to, from));
    if (negative || overlapping || !Contains(SurfaceRect(*sourceSurface), from) ||
        !IsValidBlend(blend, sourceSurface->iBitmapFormat)) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    auto clip = ClipFor(*dc, to);
    if (IsEmpty(to) || IsEmpty(from) || !clip)
        return TRUE;
    const auto xlate = MakeXlate(source->Colors(), dc->Colors());
    RECTL destination = to, sourceRect = from;
    BLENDOBJ blendObject{blend};
    return CallDdi(target, HOOK_ALPHABLEND, INDEX_DrvAlphaBlend, EngAlphaBlend, target.surface,
                   sourceSurface, &*clip, static_cast<XLATEOBJ*>(xlate.get()), &destination,
                   &sourceRect, &blendObject);
}
EXPORT_GUARD(FALSE)
