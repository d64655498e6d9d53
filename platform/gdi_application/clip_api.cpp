// The clip region of a DC: SelectClipRgn, ExtSelectClipRgn, IntersectClipRect,
// ExcludeClipRect and GetClipBox.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/clip_selection.h"
#include "gdi_engine/rect_math.h"

using namespace platform::gdi;

namespace {

int CombineWithRect(HDC hdc, const RECT& logical, int mode) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    const Region rect(Ordered(dc->ToDevice(logical)));
    return SelectClipRegion(*dc, &rect, mode);
}

}  // namespace

int SelectClipRgn(HDC hdc, HRGN region) try { return ExtSelectClipRgn(hdc, region, RGN_COPY); }
EXPORT_GUARD(ERROR)

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    const auto found = FindGdiObjectOf<Region>(region);
    if (region && !found)
        return platform::Fail(ERROR_INVALID_HANDLE, ERROR);
    if (!found)
        return SelectClipRegion(*dc, nullptr, mode);
    const Region onSurface = dc->OnSurface(*found);
    return SelectClipRegion(*dc, &onSurface, mode);
}
EXPORT_GUARD(ERROR)

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) try {
    return CombineWithRect(hdc, {left, top, right, bottom}, RGN_AND);
}
EXPORT_GUARD(ERROR)

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) try {
    return CombineWithRect(hdc, {left, top, right, bottom}, RGN_DIFF);
}
EXPORT_GUARD(ERROR)

int GetClipBox(HDC hdc, LPRECT rect) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    if (!rect)
        return platform::Fail(ERROR_INVALID_PARAMETER, ERROR);
    const Region visible = VisibleRegion(*dc);
    const RECTL box = visible.Bounds();
    const POINT topLeft = dc->ToLogical({box.left, box.top});
    const POINT bottomRight = dc->ToLogical({box.right, box.bottom});
    *rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return visible.Complexity();
}
EXPORT_GUARD(ERROR)
