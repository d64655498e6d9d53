#include "gdi_application/blit.h"

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/ddi_call.h"
#include "gdi_application/drawing_clip.h"
#include "gdi_application/realize.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/rop.h"

namespace platform::gdi {
namespace {

constexpr BYTE kSourceCopy = 0xCC;

BYTE Rop3Of(DWORD rop) {
    return static_cast<BYTE>(rop >> 16);
}

bool IsPlainCopy(const DrawingTarget& target, const BlitSource* source, BYTE rop3) {
    return source && rop3 == kSourceCopy && (target.hooks & HOOK_COPYBITS) &&
           source->surface->iBitmapFormat == target.surface->iBitmapFormat;
}

// Stretches the source onto a bitmap of the device's format that covers the visible part of
// `destination`, then transfers it with the raster operation.
BOOL StretchThenTransfer(DeviceContext& dc, const RECTL& destination, const BlitSource& source,
                         const RECTL& sourceRect, DWORD rop) {
    const SURFOBJ& surface = *dc.Target().surface;
    const RECTL visible = Intersect(Ordered(destination), SurfaceRect(surface));
    if (IsEmpty(visible))
        return TRUE;
    const auto staged = NewBitmap({visible.right - visible.left, visible.bottom - visible.top},
                                  surface.iBitmapFormat);
    if (!staged)
        return FALSE;
    RECTL stagedDestination = Offset(destination, -visible.left, -visible.top);
    RECTL from = sourceRect;
    COLORADJUSTMENT adjustment = dc.attributes.colorAdjustment;
    if (!EngStretchBlt(&staged->object, source.surface, nullptr, nullptr, source.xlate, &adjustment,
                       nullptr, &stagedDestination, &from, nullptr,
                       static_cast<ULONG>(dc.attributes.stretchMode))) {
        return FALSE;
    }
    const auto unchanged = MakeXlate(dc.Colors(), dc.Colors());
    const BlitSource stagedSource{&staged->object, unchanged.get()};
    return TransferBlock(dc, visible, &stagedSource, {0, 0}, nullptr, rop);
}

// The edges of `extent` pixels from `start`, reversed for a negative extent.
std::pair<int64_t, int64_t> StretchEdges(int start, int extent) {
    const int64_t from = extent < 0 ? int64_t{start} + 1 : start;
    return {from, from + extent};
}

}  // namespace

WideBox BlockBox(int x, int y, int width, int height) {
    return {x, y, int64_t{x} + width, int64_t{y} + height};
}

WideBox StretchBox(int x, int y, int width, int height) {
    const auto [left, right] = StretchEdges(x, width);
    const auto [top, bottom] = StretchEdges(y, height);
    return {left, top, right, bottom};
}

BOOL TransferBlock(DeviceContext& dc, const RECTL& area, const BlitSource* source,
                   POINTL sourcePoint, const LogicalBrush* brush, DWORD rop) {
    const DrawingTarget target = dc.Target();
    if (!target.surface)
        return Fail(ERROR_NOT_SUPPORTED);
    const BYTE rop3 = Rop3Of(rop);
    if (!UsesSource(rop3)) {
        source = nullptr;
    } else if (!source) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::unique_ptr<Brush> ownPattern;
    Brush* pattern = nullptr;
    if (UsesPattern(rop3)) {
        ownPattern = brush ? RealizeBrush(dc, *brush) : nullptr;
        pattern = brush ? ownPattern.get() : dc.SelectedBrush();
        if (!pattern)
            return TRUE;
    }
    RECTL ordered = Ordered(area);
    auto clip = ClipFor(dc, ordered);
    if (!clip)
        return TRUE;
    if (IsPlainCopy(target, source, rop3)) {
        return CallDdi(target, HOOK_COPYBITS, INDEX_DrvCopyBits, EngCopyBits, target.surface,
                       source->surface, &*clip, source->xlate, &ordered, &sourcePoint);
    }
    POINTL brushOrigin = dc.attributes.brushOrigin;
    const ROP4 rop4 = rop3 | static_cast<ROP4>(rop3) << 8;
    return CallDdi(target, HOOK_BITBLT, INDEX_DrvBitBlt, EngBitBlt, target.surface,
                   source ? source->surface : nullptr, static_cast<SURFOBJ*>(nullptr), &*clip,
                   source ? source->xlate : nullptr, &ordered, source ? &sourcePoint : nullptr,
                   static_cast<POINTL*>(nullptr), static_cast<BRUSHOBJ*>(pattern), &brushOrigin,
                   rop4);
}

BOOL TransferStretched(DeviceContext& dc, const RECTL& destination, const BlitSource& source,
                       const RECTL& sourceRect, DWORD rop) {
    const DrawingTarget target = dc.Target();
    if (!target.surface)
        return Fail(ERROR_NOT_SUPPORTED);
    const auto extent = [](LONG from, LONG to) { return int64_t{to} - from; };
    const int64_t width = extent(destination.left, destination.right);
    const int64_t height = extent(destination.top, destination.bottom);
    const bool unstretched = width > 0 && height > 0 &&
                             width == extent(sourceRect.left, sourceRect.right) &&
                             height == extent(sourceRect.top, sourceRect.bottom);
    const BYTE rop3 = Rop3Of(rop);
    if (unstretched || !UsesSource(rop3)) {
        return TransferBlock(dc, destination, &source, {sourceRect.left, sourceRect.top}, nullptr,
                             rop);
    }
    if (rop3 != kSourceCopy)
        return StretchThenTransfer(dc, destination, source, sourceRect, rop);
    auto clip = ClipFor(dc, destination);
    if (!clip)
        return TRUE;
    RECTL to = destination;
    RECTL from = sourceRect;
    COLORADJUSTMENT adjustment = dc.attributes.colorAdjustment;
    POINTL halftoneOrigin = dc.attributes.brushOrigin;
    return CallDdi(target, HOOK_STRETCHBLT, INDEX_DrvStretchBlt, EngStretchBlt, target.surface,
                   source.surface, static_cast<SURFOBJ*>(nullptr), &*clip, source.xlate,
                   &adjustment, &halftoneOrigin, &to, &from, static_cast<POINTL*>(nullptr),
                   static_cast<ULONG>(dc.attributes.stretchMode));
}

}  // namespace platform::gdi
