#include "gdi_application/drawing_clip.h"

#include "gdi_engine/rect_math.h"

namespace platform::gdi {
std::optional<ClipRegion> ClipFor(const DeviceContext& dc, const RECTL& bounds,
                                  const Region* within) {
    const RECTL surface = SurfaceRect(*dc.Target().surface);
    const RECTL reach = Intersect(Ordered(bounds), surface);
    if (IsEmpty(reach))
        return std::nullopt;
    const std::optional<Region>& clip = dc.attributes.clip;
    const Region* displayVisible =
        dc.display && dc.display->visible ? &*dc.display->visible : nullptr;
    if (!clip && !within && !displayVisible) {
        if (Contains(surface, Ordered(bounds)))
            return ClipRegion::Trivial(surface);
        return ClipRegion(std::span(&reach, 1));
    }
    Region visible(reach);
    for (const Region* region : {clip ? &*clip : nullptr, within, displayVisible}) {
        if (region)
            visible = Region::Combine(visible, *region, RGN_AND);
    }
    if (visible.IsEmpty())
        return std::nullopt;
    return ClipRegion(visible.Rects());
}

}  // namespace platform::gdi
