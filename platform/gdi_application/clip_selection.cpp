#include "gdi_application/clip_selection.h"

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_engine/rect_math.h"

namespace platform::gdi {
namespace {

int Complexity(const DeviceContext& dc) {
    return dc.attributes.clip ? dc.attributes.clip->Complexity() : SIMPLEREGION;
}

// The region that an absent clip region stands for.
Region WholeSurface(const DeviceContext& dc) {
    if (dc.display && dc.display->visible)
        return *dc.display->visible;
    const SURFOBJ* surface = dc.Target().surface;
    if (surface)
        return Region(SurfaceRect(*surface));
    const GDIINFO& caps = dc.Caps();
    return Region(
        RECTL{0, 0, static_cast<LONG>(caps.ulHorzRes), static_cast<LONG>(caps.ulVertRes)});
}

}  // namespace

Region VisibleRegion(const DeviceContext& dc) {
    const Region whole = WholeSurface(dc);
    return dc.attributes.clip ? Region::Combine(whole, *dc.attributes.clip, RGN_AND) : whole;
}

int SelectClipRegion(DeviceContext& dc, const Region* region, int mode) {
    if (mode < RGN_AND || mode > RGN_COPY || (!region && mode != RGN_COPY))
        return Fail(ERROR_INVALID_PARAMETER, ERROR);
    std::optional<Region>& clip = dc.attributes.clip;
    if (mode == RGN_COPY) {
        clip = region ? std::optional<Region>(*region) : std::nullopt;
    } else {
        clip = Region::Combine(clip ? *clip : WholeSurface(dc), *region, mode);
    }
    return Complexity(dc);
}

}  // namespace platform::gdi
