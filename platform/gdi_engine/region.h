// Regions: the union of disjoint rectangles, kept in bands from top to bottom (within a band
// the rectangles share their top and bottom and run left to right, and two touching bands
// never have the same spans). Clipping and the region calls work on them.
#pragma once

#include <vector>

#include <winddi.h>

namespace platform::gdi {

class Region {
public:
    Region() = default;
    // An empty or inverted rectangle gives an empty region.
    explicit Region(const RECTL& rect);

    const std::vector<RECTL>& Rects() const { return rects_; }
    bool IsEmpty() const { return rects_.empty(); }
    // The smallest rectangle holding the region; all zero for an empty region.
    RECTL Bounds() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    Region Offset(LONG dx, LONG dy) const;

    // RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF of two regions (RGN_COPY gives `a`).
    static Region Combine(const Region& a, const Region& b, int mode);

    bool operator==(const Region& other) const;

private:
    std::vector<RECTL> rects_;
};

}  // namespace platform::gdi
