#include "gdi_application/figures.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {
namespace {

constexpr FIX kPixel = 16;
// The distance of a quarter ellipse's Bézier control points from its ends, per radius.
constexpr double kArcControl = 0.5522847498;

FIX Scaled(FIX length, double factor) {
    return static_cast<FIX>(std::lround(length * factor));
}

// A quarter of an ellipse from `from` to `to`, bulging towards `corner`.
void AddQuarterArc(Path& path, POINTFIX from, POINTFIX corner, POINTFIX to) {
    const POINTFIX control1{from.x + Scaled(corner.x - from.x, kArcControl),
                            from.y + Scaled(corner.y - from.y, kArcControl)};
    const POINTFIX control2{to.x + Scaled(corner.x - to.x, kArcControl),
                            to.y + Scaled(corner.y - to.y, kArcControl)};
    path.BezierTo(control1, control2, to);
}

}  // namespace

POINTFIX ToFix(POINT device) {
    return {device.x * kPixel, device.y * kPixel};
}

RECTFX OutlineOf(const RECTL& box, FIX inset) {
    const LONG left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const LONG top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
    RECTFX outline{left * kPixel + inset, top * kPixel + inset, (right - 1) * kPixel - inset,
                   (bottom - 1) * kPixel - inset};
    outline.xRight = std::max(outline.xRight, outline.xLeft);
    outline.yBottom = std::max(outline.yBottom, outline.yTop);
    return outline;
}

void AddPolyline(Path& path, std::span<const POINT> points, bool newFigure) {
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0 && newFigure) {
            path.MoveTo(ToFix(points[i]));
        } else {
            path.LineTo(ToFix(points[i]));
        }
    }
}

void AddBeziers(Path& path, std::span<const POINT> points) {
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        path.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
}

void AddRectangle(Path& path, const RECTFX& o) {
    path.MoveTo({o.xRight, o.yBottom});
    path.LineTo({o.xRight, o.yTop});
    path.LineTo({o.xLeft, o.yTop});
    path.LineTo({o.xLeft, o.yBottom});
    path.CloseFigure();
}

void AddEllipse(Path& path, const RECTFX& o) {
    AddRoundRect(path, o, {o.xRight - o.xLeft, o.yBottom - o.yTop});
}

// Corners of cornerSize (the corner ellipse's width and height, at most the outline's), joined
// by straight edges; the whole size gives an ellipse.
void AddRoundRect(Path& path, const RECTFX& o, POINTFIX cornerSize) {
    const FIX rx = std::clamp(cornerSize.x, 0, o.xRight - o.xLeft) / 2;
    const FIX ry = std::clamp(cornerSize.y, 0, o.yBottom - o.yTop) / 2;
    path.MoveTo({o.xRight, o.yTop + ry});
    path.LineTo({o.xRight, o.yBottom - ry});
    AddQuarterArc(path, {o.xRight, o.yBottom - ry}, {o.xRight, o.yBottom},
                  {o.xRight - rx, o.yBottom});
    path.LineTo({o.xLeft + rx, o.yBottom});
    AddQuarterArc(path, {o.xLeft + rx, o.yBottom}, {o.xLeft, o.yBottom}, {o.xLeft, o.yBottom - ry});
    path.LineTo({o.xLeft, o.yTop + ry});
    AddQuarterArc(path, {o.xLeft, o.yTop + ry}, {o.xLeft, o.yTop}, {o.xLeft + rx, o.yTop});
    path.LineTo({o.xRight - rx, o.yTop});
    AddQuarterArc(path, {o.xRight - rx, o.yTop}, {o.xRight, o.yTop}, {o.xRight, o.yTop + ry});
    path.CloseFigure();
}

}  // namespace platform::gdi
