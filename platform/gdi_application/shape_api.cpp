// Closed shapes drawn with the pen and filled with the brush: Rectangle, Ellipse, RoundRect,
// Polygon and PolyPolygon.
#include <numeric>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/device_points.h"
#include "gdi_application/draw_path.h"
#include "gdi_application/figures.h"

using namespace platform::gdi;

namespace {

// A wide PS_INSIDEFRAME pen keeps its line inside the shape's box.
int64_t InsetFor(const DeviceContext& dc) {
    const Pen& pen = *dc.attributes.pen.object;
    const bool insideFrame = (pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME;
    return insideFrame && pen.width > 1 ? 8 * (int64_t{pen.width} - 1) : 0;
}

template <typename AddShape>
BOOL DrawBoxShape(HDC hdc, const RECT& box, AddShape addShape) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const WideBox device = dc->ToDeviceBox({box.left, box.top, box.right, box.bottom});
    const FixBox outline = OutlineOf(device, InsetFor(*dc));
    return DrawFigure(*dc, PathPaint::StrokeAndFill,
                      [&](WidePath& path) { addShape(path, outline); });
}

}  // namespace

// A rectangle without width or height draws nothing.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) try {
    if (left == right || top == bottom)
        return FindDc(hdc) ? TRUE : FALSE;
    return DrawBoxShape(hdc, {left, top, right, bottom}, AddRectangle);
}
EXPORT_GUARD(FALSE)

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) try {
    return DrawBoxShape(hdc, {left, top, right, bottom}, AddEllipse);
}
EXPORT_GUARD(FALSE)

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) try {
    const WidePoint corner = ToFix({std::abs(int64_t{width}), std::abs(int64_t{height})});
    return DrawBoxShape(
        hdc, {left, top, right, bottom},
        [&](WidePath& path, const FixBox& outline) { AddRoundRect(path, outline, corner); });
}
EXPORT_GUARD(FALSE)

BOOL Polygon(HDC hdc, const POINT* points, int count) try {
    return PolyPolygon(hdc, points, &count, 1);
}
EXPORT_GUARD(FALSE)

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!counts || polygons < 1)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const std::span<const INT> sizes(counts, static_cast<size_t>(polygons));
    if (std::any_of(sizes.begin(), sizes.end(), [](INT size) { return size < 2; }))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const int64_t total = std::accumulate(sizes.begin(), sizes.end(), int64_t{0});
    const auto device = DevicePoints(*dc, points, total, 2);
    if (!device)
        return FALSE;
    return DrawFigure(*dc, PathPaint::StrokeAndFill, [&](WidePath& path) {
        size_t first = 0;
        for (const INT size : sizes) {
            AddPolyline(path, std::span(*device).subspan(first, static_cast<size_t>(size)), true);
            path.CloseFigure();
            first += static_cast<size_t>(size);
        }
    });
}
EXPORT_GUARD(FALSE)
