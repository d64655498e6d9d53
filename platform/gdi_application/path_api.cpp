// Path brackets: the figures drawn between BeginPath and EndPath collect in the DC's path,
// which FillPath, StrokePath or StrokeAndFillPath then draw and discard.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/draw_path.h"
#include "gdi_application/figures.h"

using namespace platform::gdi;

namespace {

BOOL DrawEndedPath(HDC hdc, PathPaint paint) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->path || !dc->pathEnded)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const WidePath path = std::move(*dc->path);
    dc->path.reset();
    return DrawPath(*dc, path, paint);
}

}  // namespace

BOOL BeginPath(HDC hdc) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    dc->path.emplace();
    dc->pathEnded = false;
    dc->path->MoveTo(ToFix(dc->ToDevicePoint(dc->attributes.currentPosition)));
    return TRUE;
}

BOOL EndPath(HDC hdc) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->path || dc->pathEnded)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    dc->pathEnded = true;
    return TRUE;
}

BOOL AbortPath(HDC hdc) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    dc->path.reset();
    return TRUE;
}

BOOL CloseFigure(HDC hdc) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->path || dc->pathEnded)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    dc->path->CloseFigure();
    return TRUE;
}

BOOL FillPath(HDC hdc) {
    return DrawEndedPath(hdc, PathPaint::Fill);
}

BOOL StrokePath(HDC hdc) {
    return DrawEndedPath(hdc, PathPaint::Stroke);
}

BOOL StrokeAndFillPath(HDC hdc) {
    return DrawEndedPath(hdc, PathPaint::StrokeAndFill);
}
