// Lines and Béziers: LineTo and MoveToEx with the current position, Polyline, PolyBezier and
// PolyBezierTo.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/device_points.h"
#include "gdi_application/draw_path.h"
#include "gdi_application/figures.h"

using namespace platform::gdi;

namespace {

bool InOpenPath(const DeviceContext& dc) {
    return dc.path && !dc.pathEnded;
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->attributes.currentPosition;
    dc->attributes.currentPosition = {x, y};
    if (InOpenPath(*dc))
        dc->path->MoveTo(ToFix(dc->ToDevicePoint(POINT{x, y})));
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) try {
    const auto dc = FindDc(hdc);
    if (!dc || !position)
        return FALSE;
    *position = dc->attributes.currentPosition;
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL LineTo(HDC hdc, int x, int y) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const POINT to{x, y};
    BOOL drawn = TRUE;
    if (InOpenPath(*dc)) {
        dc->path->LineTo(ToFix(dc->ToDevicePoint(to)));
    } else {
        drawn =
            DrawLine(*dc, dc->ToDevicePoint(dc->attributes.currentPosition), dc->ToDevicePoint(to));
    }
    if (drawn)
        dc->attributes.currentPosition = to;
    return drawn;
}
EXPORT_GUARD(FALSE)

BOOL Polyline(HDC hdc, const POINT* points, int count) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const auto device = DevicePoints(*dc, points, count, 2);
    if (!device)
        return FALSE;
    return DrawFigure(*dc, PathPaint::Stroke,
                      [&](WidePath& path) { AddPolyline(path, *device, true); });
}
EXPORT_GUARD(FALSE)

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const auto device = DevicePoints(*dc, points, count, 4);
    if (!device || count % 3 != 1)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    return DrawFigure(*dc, PathPaint::Stroke, [&](WidePath& path) {
        path.MoveTo(ToFix(device->front()));
        AddBeziers(path, std::span(*device).subspan(1));
    });
}
EXPORT_GUARD(FALSE)

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const auto device = DevicePoints(*dc, points, count, 3);
    if (!device || count % 3 != 0)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const DevicePoint start = dc->ToDevicePoint(dc->attributes.currentPosition);
    const BOOL drawn = DrawFigure(*dc, PathPaint::Stroke, [&](WidePath& path) {
        if (!InOpenPath(*dc))
            path.MoveTo(ToFix(start));
        AddBeziers(path, *device);
    });
    if (drawn)
        dc->attributes.currentPosition = points[count - 1];
    return drawn;
}
EXPORT_GUARD(FALSE)
