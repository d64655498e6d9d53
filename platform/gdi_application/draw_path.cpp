#include "gdi_application/draw_path.h"

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/ddi_call.h"
#include "gdi_application/drawing_clip.h"
#include "gdi_application/figures.h"
#include "gdi_application/realize.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/xform.h"

namespace platform::gdi {
namespace {

constexpr XFORML kIdentity{1, 0, 0, 1, 0, 0};

FLONG FillModeOf(const DeviceContext& dc) {
    return dc.attributes.polyFillMode == WINDING ? FP_WINDINGMODE : FP_ALTERNATEMODE;
}

bool FitsLong(DevicePoint point) {
    return point.x == ClampToLong(point.x) && point.y == ClampToLong(point.y);
}

// DrvLineTo takes LONG end points; lines beyond them go as paths.
bool TryDriverLine(DeviceContext& dc, DevicePoint from, DevicePoint to, RealizedPen& pen) {
    const DrawingTarget target = dc.Target();
    const auto lineTo =
        target.driver ? target.driver->Find<PFN_DrvLineTo>(INDEX_DrvLineTo) : nullptr;
    if (!lineTo || !(target.hooks & HOOK_LINETO) || !pen.IsCosmeticSolid() || !FitsLong(from) ||
        !FitsLong(to)) {
        return false;
    }
    RECTL bounds{ClampToLong(std::min(from.x, to.x)), ClampToLong(std::min(from.y, to.y)),
                 ClampToLong(std::max(from.x, to.x) + 1), ClampToLong(std::max(from.y, to.y) + 1)};
    auto clip = ClipFor(dc, bounds);
    if (!clip)
        return true;
    return lineTo(target.surface, &*clip, pen.Brush(), static_cast<LONG>(from.x),
                  static_cast<LONG>(from.y), static_cast<LONG>(to.x), static_cast<LONG>(to.y),
                  &bounds, MixOf(dc));
}

// One path drawn on a surface through the driver's path hooks or the engine.
struct PathCall {
    const DrawingTarget& target;
    Path& path;
    ClipRegion& clip;
    POINTL brushOrigin;
    MIX mix;

    BOOL Stroke(RealizedPen& pen) const {
        Xform transform(kIdentity);
        POINTL origin = brushOrigin;
        return CallDdi(target, HOOK_STROKEPATH, INDEX_DrvStrokePath, EngStrokePath, target.surface,
                       &path, &clip, static_cast<XFORMOBJ*>(&transform), pen.Brush(), &origin,
                       pen.Attributes(), mix);
    }
    BOOL Fill(Brush& brush, FLONG fillMode) const {
        POINTL origin = brushOrigin;
        return CallDdi(target, HOOK_FILLPATH, INDEX_DrvFillPath, EngFillPath, target.surface, &path,
                       &clip, static_cast<BRUSHOBJ*>(&brush), &origin, mix, fillMode);
    }
    BOOL StrokeAndFill(RealizedPen& pen, Brush& brush, FLONG fillMode) const {
        Xform transform(kIdentity);
        POINTL origin = brushOrigin;
        return CallDdi(target, HOOK_STROKEANDFILLPATH, INDEX_DrvStrokeAndFillPath,
                       EngStrokeAndFillPath, target.surface, &path, &clip,
                       static_cast<XFORMOBJ*>(&transform), pen.Brush(), pen.Attributes(),
                       static_cast<BRUSHOBJ*>(&brush), &origin, mix, fillMode);
    }
};

}  // namespace

BOOL DrawPath(DeviceContext& dc, const WidePath& figures, PathPaint paint) {
    const DrawingTarget target = dc.Target();
    if (!target.surface)
        return Fail(ERROR_NOT_SUPPORTED);
    Path path = EnginePath(figures, SurfaceRect(*target.surface), paint == PathPaint::Fill);
    auto pen = paint != PathPaint::Fill ? RealizePen(dc) : std::nullopt;
    Brush* brush = paint != PathPaint::Stroke ? dc.SelectedBrush() : nullptr;
    if (!pen && !brush)
        return TRUE;
    auto clip = ClipFor(dc, path.PixelReach(pen ? pen->Reach() : 1));
    if (!clip)
        return TRUE;
    const PathCall call{target, path, *clip, dc.attributes.brushOrigin, MixOf(dc)};
    if (!pen)
        return call.Fill(*brush, FillModeOf(dc));
    const BOOL drawn = brush ? call.StrokeAndFill(*pen, *brush, FillModeOf(dc)) : call.Stroke(*pen);
    auto gaps = pen->GapPen(dc);
    return drawn && gaps ? call.Stroke(*gaps) : drawn;
}

BOOL DrawFigure(DeviceContext& dc, PathPaint paint, const std::function<void(WidePath&)>& figure) {
    if (dc.path && !dc.pathEnded) {
        figure(*dc.path);
        return TRUE;
    }
    WidePath path;
    figure(path);
    return DrawPath(dc, path, paint);
}

BOOL DrawLine(DeviceContext& dc, DevicePoint from, DevicePoint to) {
    if (!dc.Target().surface)
        return Fail(ERROR_NOT_SUPPORTED);
    auto pen = RealizePen(dc);
    if (!pen)
        return TRUE;
    if (TryDriverLine(dc, from, to, *pen))
        return TRUE;
    WidePath path;
    path.MoveTo(ToFix(from));
    path.LineTo(ToFix(to));
    return DrawPath(dc, path, PathPaint::Stroke);
}

}  // namespace platform::gdi
