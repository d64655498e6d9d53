#include "gdi_engine/clip_region.h"

#include <algorithm>
#include <atomic>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_engine/rect_math.h"
#include "gdi_engine/region.h"

namespace platform::gdi {
namespace {

ULONG NextUniqueness() {
    static std::atomic<ULONG> next{1};
    return next++;
}

// The union of the rectangles as disjoint rectangles in bands.
Region UnionOf(std::span<const RECTL> rectangles) {
    Region united;
    for (const RECTL& r : rectangles)
        united = Region::Combine(united, Region(Ordered(r)), RGN_OR);
    return united;
}

BYTE FunctionalComplexity(size_t count) {
    if (count <= 1)
        return FC_RECT;
    return count <= 4 ? FC_RECT4 : FC_COMPLEX;
}

}  // namespace

ClipRegion::ClipRegion(std::span<const RECTL> rectangles) : CLIPOBJ{} {
    const Region united = UnionOf(rectangles);
    rectangles_ = united.Rects();
    iUniq = NextUniqueness();
    rclBounds = united.Bounds();
    iDComplexity = rectangles_.size() <= 1 ? DC_RECT : DC_COMPLEX;
    iFComplexity = FunctionalComplexity(rectangles_.size());
    iMode = TC_RECTANGLES;
    enumeration_ = rectangles_;
}

ClipRegion ClipRegion::Trivial(const RECTL& bounds) {
    const RECTL area[] = {bounds};
    ClipRegion region(area);
    region.iDComplexity = DC_TRIVIAL;
    return region;
}

ULONG ClipRegion::StartEnumeration(ULONG direction, ULONG limit) {
    const bool leftwards = direction != CD_ANY && (direction & CD_LEFTWARDS);
    const bool upwards = direction != CD_ANY && (direction & CD_UPWARDS);
    enumeration_ = rectangles_;
    std::stable_sort(enumeration_.begin(), enumeration_.end(), [&](RECTL a, RECTL b) {
        if (a.top != b.top)
            return upwards ? a.top > b.top : a.top < b.top;
        return leftwards ? a.left > b.left : a.left < b.left;
    });
    next_ = 0;
    const auto count = static_cast<ULONG>(enumeration_.size());
    return limit == 0 || count <= limit ? count : 0xFFFFFFFF;
}

bool ClipRegion::Enumerate(ULONG bytes, ENUMRECTS* batch) {
    const size_t room =
        bytes < offsetof(ENUMRECTS, arcl) ? 0 : (bytes - offsetof(ENUMRECTS, arcl)) / sizeof(RECTL);
    const size_t count = std::min(room, enumeration_.size() - next_);
    std::copy_n(enumeration_.begin() + static_cast<ptrdiff_t>(next_), count, batch->arcl);
    batch->c = static_cast<ULONG>(count);
    next_ += count;
    return next_ < enumeration_.size();
}

std::vector<RECTL> VisibleRects(const CLIPOBJ* clip, const RECTL& area) {
    std::vector<RECTL> visible;
    const auto keep = [&](const RECTL& r) {
        const RECTL part = Intersect(r, area);
        if (!IsEmpty(part))
            visible.push_back(part);
    };
    if (!clip || clip->iDComplexity == DC_TRIVIAL) {
        keep(area);
    } else if (clip->iDComplexity == DC_RECT) {
        keep(clip->rclBounds);
    } else {
        for (const RECTL& r : static_cast<const ClipRegion*>(clip)->Rectangles())
            keep(r);
    }
    return visible;
}

RECTL ClipBounds(const CLIPOBJ* clip, const RECTL& area) {
    if (!clip || clip->iDComplexity == DC_TRIVIAL)
        return area;
    return Intersect(clip->rclBounds, area);
}

}  // namespace platform::gdi

using namespace platform::gdi;

ULONG APIENTRY CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL, ULONG, ULONG iDirection, ULONG cLimit) try {
    return static_cast<ClipRegion*>(pco)->StartEnumeration(iDirection, cLimit);
}
EXPORT_GUARD(0)

BOOL APIENTRY CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul) try {
    return static_cast<ClipRegion*>(pco)->Enumerate(cj, reinterpret_cast<ENUMRECTS*>(pul));
}
EXPORT_GUARD(FALSE)
