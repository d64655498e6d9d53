// Clipping (CLIPOBJ): the region a drawing call may touch.
//
// For the application side:
//   ClipRegion(rectangles)        the union of any rectangles, kept as disjoint rectangles in
//                                 bands from top to bottom (DC_RECT for one, else DC_COMPLEX;
//                                 no rectangles clip everything away)
//   ClipRegion::Trivial(bounds)   no clipping inside bounds (DC_TRIVIAL)
// A null CLIPOBJ in an Eng* call clips nothing.
#pragma once

#include <span>
#include <vector>

#include <winddi.h>

namespace platform::gdi {

class ClipRegion : public CLIPOBJ {
public:
    explicit ClipRegion(std::span<const RECTL> rectangles);
    static ClipRegion Trivial(const RECTL& bounds);

    const std::vector<RECTL>& Rectangles() const { return rectangles_; }
    ULONG StartEnumeration(ULONG direction, ULONG limit);
    // Fills `batch` with as many rectangles as `bytes` holds; true while more remain.
    bool Enumerate(ULONG bytes, ENUMRECTS* batch);

private:
    std::vector<RECTL> rectangles_;
    std::vector<RECTL> enumeration_;
    size_t next_ = 0;
};

// The rectangles of `area` that the clip leaves visible.
std::vector<RECTL> VisibleRects(const CLIPOBJ* clip, const RECTL& area);
// The part of `area` inside the clip's bounds.
RECTL ClipBounds(const CLIPOBJ* clip, const RECTL& area);

}  // namespace platform::gdi
