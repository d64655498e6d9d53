#include "gdi_application/figures.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {
namespace {

constexpr int64_t kPixel = 16;
// The distance of a quarter ellipse's Bézier control points from its ends, per radius.
constexpr double kArcControl = 0.5522847498;

int64_t Scaled(int64_t length, double factor) {
    return std::llround(static_cast<double>(length) * factor);
}

// A quarter of an ellipse from `from` to `to`, bulging towards `corner`.
void AddQuarterArc(WidePath& path, WidePoint from, WidePoint corner, WidePoint to) {
    const WidePoint control1{from.x + Scaled(corner.x - from.x, kArcControl),
                             from.y + Scaled(corner.y - from.y, kArcControl)};
    const WidePoint control2{to.x + Scaled(corner.x - to.x, kArcControl),
                             to.y + Scaled(corner.y - to.y, kArcControl)};
    path.BezierTo(control1, control2, to);
}

}  // namespace

WidePoint ToFix(DevicePoint device) {
    return {device.x * kPixel, device.y * kPixel};
}

FixBox OutlineOf(const WideBox& box, int64_t inset) {
    const int64_t left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const int64_t top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
    FixBox outline{left * kPixel + inset, top * kPixel + inset, (right - 1) * kPixel - inset,
                   (bottom - 1) * kPixel - inset};
    outline.right = std::max(outline.right, outline.left);
    outline.bottom = std::max(outline.bottom, outline.top);
    return outline;
}

void AddPolyline(WidePath& path, std::span<const DevicePoint> points, bool newFigure) {
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0 && newFigure) {
            path.MoveTo(ToFix(points[i]));
        } else {
            path.LineTo(ToFix(points[i]));
        }
    }
}

void AddBeziers(WidePath& path, std::span<const DevicePoint> points) {
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        path.BezierTo(ToFix(points[i]), ToFix(points[i + 1]), ToFix(points[i + 2]));
}

void AddRectangle(WidePath& path, const FixBox& o) {
    path.MoveTo({o.right, o.bottom});
    path.LineTo({o.right, o.top});
    path.LineTo({o.left, o.top});
    path.LineTo({o.left, o.bottom});
    path.CloseFigure();
}

void AddEllipse(WidePath& path, const FixBox& o) {
    AddRoundRect(path, o, {o.right - o.left, o.bottom - o.top});
}

// Corners of cornerSize (the corner ellipse's width and height, at most the outline's), joined
// by straight edges; the whole size gives an ellipse.
void AddRoundRect(WidePath& path, const FixBox& o, WidePoint cornerSize) {
    const int64_t rx = std::clamp<int64_t>(cornerSize.x, 0, o.right - o.left) / 2;
    const int64_t ry = std::clamp<int64_t>(cornerSize.y, 0, o.bottom - o.top) / 2;
    path.MoveTo({o.right, o.top + ry});
    path.LineTo({o.right, o.bottom - ry});
    AddQuarterArc(path, {o.right, o.bottom - ry}, {o.right, o.bottom}, {o.right - rx, o.bottom});
    path.LineTo({o.left + rx, o.bottom});
    AddQuarterArc(path, {o.left + rx, o.bottom}, {o.left, o.bottom}, {o.left, o.bottom - ry});
    path.LineTo({o.left, o.top + ry});
    AddQuarterArc(path, {o.left, o.top + ry}, {o.left, o.top}, {o.left + rx, o.top});
    path.LineTo({o.right - rx, o.top});
    AddQuarterArc(path, {o.right - rx, o.top}, {o.right, o.top}, {o.right, o.top + ry});
    path.CloseFigure();
}

}  // namespace platform::gdi
