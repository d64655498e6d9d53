/*
 * Turns any set of rectangles into a clip region of disjoint rectangles. Each input goes through
 * Ordered and empty ones are dropped. The union is cut into horizontal bands at every distinct top
 * and bottom, the spans in each band are merged, and one rectangle is made per span. ClipRegion
 * fills its CLIPOBJ header from that list. StartEnumeration sorts a copy for the asked direction
 * and resets the cursor that Enumerate advances batch by batch. VisibleRects and ClipBounds treat
 * a null clip as no clipping.
 */
#include "gdi/clip_region.h"

#include <algorithm>
#include <atomic>

#include "gdi/rect_math.h"

namespace platform::gdi {
namespace {

// Touching or overlapping spans are merged, so the spans of one band never touch; equality lets
// Bands compare span lists.
struct Span {
    LONG left;
    LONG right;
    bool operator==(const Span&) const = default;
};

struct Band {
    LONG top;
    LONG bottom;
    std::vector<Span> spans;
};

ULONG NextUniqueness() {
    static std::atomic<ULONG> next{1};
    return next++;
}

// Band edges include every top and bottom, so a rectangle either covers the whole band or none of
// it. Example: spans {0,5}, {3,8}, {8,10} and {12,14} merge to {0,10} and {12,14}.
std::vector<Span> MergedSpans(std::span<const RECTL> rectangles, LONG top, LONG bottom) {
    std::vector<Span> spans;
    for (const RECTL& r : rectangles) {
        if (r.top <= top && r.bottom >= bottom)
            spans.push_back({r.left, r.right});
    }
    std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& span : spans) {
        if (!merged.empty() && span.left <= merged.back().right) {
            merged.back().right = std::max(merged.back().right, span.right);
        } else {
            merged.push_back(span);
        }
    }
    return merged;
}

// Cuts the union into bands of equal horizontal spans, joining equal neighbouring bands.
std::vector<Band> Bands(std::span<const RECTL> rectangles) {
    std::vector<LONG> edges;
    for (const RECTL& r : rectangles) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    std::sort(edges.begin(), edges.end());
    // Duplicate edges are removed so that no band has zero height.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Band> bands;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        auto spans = MergedSpans(rectangles, edges[i], edges[i + 1]);
        if (spans.empty())
            continue;
        // A band joins the previous one only when the two touch and have equal spans, so an empty
        // gap breaks the run. Example: {0,0,10,5} and {0,5,10,9} give edges 0, 5 and 9, and a
        // single band from 0 to 9.
        if (!bands.empty() && bands.back().bottom == edges[i] && bands.back().spans == spans) {
            bands.back().bottom = edges[i + 1];
        } else {
            bands.push_back({edges[i], edges[i + 1], std::move(spans)});
        }
    }
    return bands;
}

std::vector<RECTL> DisjointRects(std::span<const RECTL> rectangles) {
    std::vector<RECTL> nonEmpty;
    for (const RECTL& r : rectangles) {
        if (!IsEmpty(Ordered(r)))
            nonEmpty.push_back(Ordered(r));
    }
    std::vector<RECTL> result;
    // Output runs top to bottom, and left to right within a band.
    for (const Band& band : Bands(nonEmpty)) {
        for (const Span& span : band.spans) {
            result.push_back({span.left, band.top, span.right, band.bottom});
        }
    }
    return result;
}

RECTL BoundsOf(const std::vector<RECTL>& rectangles) {
    if (rectangles.empty())
        return {0, 0, 0, 0};
    RECTL bounds = rectangles.front();
    for (const RECTL& r : rectangles) {
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                  std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    return bounds;
}

// Zero or one rectangle gives FC_RECT, two to four give FC_RECT4, and more give FC_COMPLEX.
BYTE FunctionalComplexity(size_t count) {
    if (count <= 1)
        return FC_RECT;
    return count <= 4 ? FC_RECT4 : FC_COMPLEX;
}

}  // namespace

ClipRegion::ClipRegion(std::span<const RECTL> rectangles)
    : CLIPOBJ{}, rectangles_(DisjointRects(rectangles)) {
    iUniq = NextUniqueness();
    rclBounds = BoundsOf(rectangles_);
    // An empty region is also DC_RECT, with all-zero bounds.
    iDComplexity = rectangles_.size() <= 1 ? DC_RECT : DC_COMPLEX;
    iFComplexity = FunctionalComplexity(rectangles_.size());
    iMode = TC_RECTANGLES;
    enumeration_ = rectangles_;
}

ClipRegion ClipRegion::Trivial(const RECTL& bounds) {
    const RECTL area[] = {bounds};
    ClipRegion region(area);
    // Only the complexity changes; VisibleRects and ClipBounds then ignore the bounds and use the
    // whole area.
    region.iDComplexity = DC_TRIVIAL;
    return region;
}

ULONG ClipRegion::StartEnumeration(ULONG direction, ULONG limit) {
    // CD_ANY is checked before the bits, so it always sorts top to bottom and left to right.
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
    // With 5 rectangles, a limit of 3 answers 0xFFFFFFFF and a limit of 0 answers 5.
    return limit == 0 || count <= limit ? count : 0xFFFFFFFF;
}

bool ClipRegion::Enumerate(ULONG bytes, ENUMRECTS* batch) {
    // Room is the number of whole RECTLs that fit after the header; a buffer smaller than the
    // header fits none. The result is true while rectangles remain after this batch.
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
        // Any clip that is not null, DC_TRIVIAL or DC_RECT must be a ClipRegion for this cast.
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

ULONG APIENTRY CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL, ULONG, ULONG iDirection, ULONG cLimit) {
    // The BOOL and the third ULONG are ignored.
    return static_cast<ClipRegion*>(pco)->StartEnumeration(iDirection, cLimit);
}

BOOL APIENTRY CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul) {
    return static_cast<ClipRegion*>(pco)->Enumerate(cj, reinterpret_cast<ENUMRECTS*>(pul));
}
