#include "gdi_engine/region.h"

#include <algorithm>

#include <windows.h>

#include "gdi_engine/rect_math.h"

namespace platform::gdi {
namespace {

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

bool Keeps(int mode, bool inA, bool inB) {
    switch (mode) {
        case RGN_AND:
            return inA && inB;
        case RGN_OR:
            return inA || inB;
        case RGN_XOR:
            return inA != inB;
        case RGN_DIFF:
            return inA && !inB;
        default:
            return inA;
    }
}

// The spans of the rectangles that cover the band [top, bottom); band edges never fall
// inside a rectangle, so a rectangle covers a band whole or not at all.
std::vector<Span> SpansIn(const std::vector<RECTL>& rects, LONG top, LONG bottom) {
    std::vector<Span> spans;
    for (const RECTL& r : rects) {
        if (r.top <= top && r.bottom >= bottom)
            spans.push_back({r.left, r.right});
    }
    return spans;
}

bool Covers(const std::vector<Span>& spans, LONG x) {
    return std::any_of(spans.begin(), spans.end(),
                       [x](const Span& s) { return s.left <= x && x < s.right; });
}

std::vector<LONG> SortedEdges(std::vector<LONG> edges) {
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode) {
    std::vector<LONG> edges;
    for (const auto* spans : {&a, &b}) {
        for (const Span& s : *spans) {
            edges.push_back(s.left);
            edges.push_back(s.right);
        }
    }
    edges = SortedEdges(std::move(edges));
    std::vector<Span> result;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        if (!Keeps(mode, Covers(a, edges[i]), Covers(b, edges[i])))
            continue;
        if (!result.empty() && result.back().right == edges[i]) {
            result.back().right = edges[i + 1];
        } else {
            result.push_back({edges[i], edges[i + 1]});
        }
    }
    return result;
}

std::vector<LONG> BandEdges(const std::vector<RECTL>& a, const std::vector<RECTL>& b) {
    std::vector<LONG> edges;
    for (const auto* rects : {&a, &b}) {
        for (const RECTL& r : *rects) {
            edges.push_back(r.top);
            edges.push_back(r.bottom);
        }
    }
    return SortedEdges(std::move(edges));
}

std::vector<RECTL> Flatten(const std::vector<Band>& bands) {
    std::vector<RECTL> rects;
    for (const Band& band : bands) {
        for (const Span& s : band.spans)
            rects.push_back({s.left, band.top, s.right, band.bottom});
    }
    return rects;
}

}  // namespace

Region::Region(const RECTL& rect) {
    if (!platform::gdi::IsEmpty(rect))
        rects_.push_back(rect);
}

RECTL Region::Bounds() const {
    if (rects_.empty())
        return {0, 0, 0, 0};
    RECTL bounds = rects_.front();
    for (const RECTL& r : rects_) {
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                  std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    return bounds;
}

int Region::Complexity() const {
    if (rects_.empty())
        return NULLREGION;
    return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Region Region::Offset(LONG dx, LONG dy) const {
    Region moved = *this;
    for (RECTL& r : moved.rects_)
        r = platform::gdi::Offset(r, dx, dy);
    return moved;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    const std::vector<LONG> edges = BandEdges(a.rects_, b.rects_);
    std::vector<Band> bands;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const LONG top = edges[i], bottom = edges[i + 1];
        std::vector<Span> spans =
            CombineSpans(SpansIn(a.rects_, top, bottom), SpansIn(b.rects_, top, bottom), mode);
        if (spans.empty())
            continue;
        if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans) {
            bands.back().bottom = bottom;
        } else {
            bands.push_back({top, bottom, std::move(spans)});
        }
    }
    Region result;
    result.rects_ = Flatten(bands);
    return result;
}

bool Region::operator==(const Region& other) const {
    return std::equal(rects_.begin(), rects_.end(), other.rects_.begin(), other.rects_.end(),
                      [](const RECTL& x, const RECTL& y) {
                          return x.left == y.left && x.top == y.top && x.right == y.right &&
                                 x.bottom == y.bottom;
                      });
}

}  // namespace platform::gdi
