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

BOOL BeginPath(HDC hdc) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    dc->path.emplace();
    dc->pathEnded = false;
    dc->path->MoveTo(ToFix(dc->ToDevicePoint(dc->attributes.currentPosition)));
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL EndPath(HDC hdc) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->path || dc->pathEnded)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    dc->pathEnded = true;
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL AbortPath(HDC hdc) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    dc->path.reset();
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL CloseFigure(HDC hdc) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->path || dc->pathEnded)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    dc->path->CloseFigure();
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL FillPath(HDC hdc) try { return DrawEndedPath(hdc, PathPaint::Fill); }
EXPORT_GUARD(FALSE)

BOOL StrokePath(HDC hdc) try { return DrawEndedPath(hdc, PathPaint::Stroke); }
EXPORT_GUARD(FALSE)

BOOL StrokeAndFillPath(HDC hdc) try { return DrawEndedPath(hdc, PathPaint::StrokeAndFill); }
EXPORT_GUARD(FALSE)
