// ExtFloodFill: the area of one colour (FLOODFILLSURFACE), or up to a border colour
// (FLOODFILLBORDER), joined to a point through shared edges inside the visible region, painted
// with the DC's brush through DrvPaint when the surface hooks it, else the engine.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/ddi_call.h"
#include "gdi_application/drawing_clip.h"
#include "gdi_application/realize.h"
#include "gdi_engine/flood_fill.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/rect_math.h"

using namespace platform::gdi;

// Fails (FALSE) for a point outside the visible region or one the fill cannot start from: not of
// the colour (FLOODFILLSURFACE), or of the border colour (FLOODFILLBORDER).
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (type != FLOODFILLSURFACE && type != FLOODFILLBORDER)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const DrawingTarget target = dc->Target();
    if (!IsDrawable(target.surface))
        return platform::Fail(ERROR_NOT_SUPPORTED);
    const auto visible = ClipFor(*dc, SurfaceRect(*target.surface));
    if (!visible)
        return FALSE;
    const ULONG value = ColorValue(*dc, color);
    const bool surface = type == FLOODFILLSURFACE;
    const auto runs = FloodRuns(*target.surface, visible->Rectangles(), dc->ToDevice(POINT{x, y}),
                                [&](ULONG pixel) { return (pixel == value) == surface; });
    if (runs.empty())
        return FALSE;
    Brush* brush = dc->SelectedBrush();
    if (!brush)
        return TRUE;
    ClipRegion area(runs);
    POINTL brushOrigin = dc->attributes.brushOrigin;
    return CallDdi(target, HOOK_PAINT, INDEX_DrvPaint, EngPaint, target.surface,
                   static_cast<CLIPOBJ*>(&area), static_cast<BRUSHOBJ*>(brush), &brushOrigin,
                   MixOf(*dc));
}
EXPORT_GUARD(FALSE)
