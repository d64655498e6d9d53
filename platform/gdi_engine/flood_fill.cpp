#include "gdi_engine/flood_fill.h"

#include <algorithm>

#include "gdi_engine/pixel_access.h"
#include "gdi_engine/rect_math.h"

namespace platform::gdi {
namespace {

enum : BYTE { kBlocked, kOpen, kFilled };

// One byte a pixel of the area's bounds: whether the fill may take it, and whether it has.
class FillMap {
public:
    FillMap(const SURFOBJ& surface, const std::vector<RECTL>& area,
            const std::function<bool(ULONG)>& matches)
        : bounds_(Bounds(surface, area)),
          width_(bounds_.right - bounds_.left),
          cells_(static_cast<size_t>(width_) * std::max<LONG>(bounds_.bottom - bounds_.top, 0),
                 kBlocked) {
        std::vector<ULONG> values;
        for (const RECTL& rect : area) {
            const RECTL part = Intersect(rect, bounds_);
            if (IsEmpty(part))
                continue;
            values.resize(static_cast<size_t>(part.right - part.left));
            for (LONG y = part.top; y < part.bottom; ++y) {
                ReadPixels(surface, part.left, y, part.right - part.left, values.data());
                for (LONG x = part.left; x < part.right; ++x)
                    At(x, y) =
                        matches(values[static_cast<size_t>(x - part.left)]) ? kOpen : kBlocked;
            }
        }
    }

    bool IsOpen(LONG x, LONG y) const {
        return x >= bounds_.left && x < bounds_.right && y >= bounds_.top && y < bounds_.bottom &&
               cells_[Index(x, y)] == kOpen;
    }
    BYTE& At(LONG x, LONG y) { return cells_[Index(x, y)]; }

private:
    static RECTL Bounds(const SURFOBJ& surface, const std::vector<RECTL>& area) {
        RECTL bounds{0, 0, 0, 0};
        for (const RECTL& rect : area) {
            bounds = IsEmpty(bounds)
                         ? rect
                         : RECTL{std::min(bounds.left, rect.left), std::min(bounds.top, rect.top),
                                 std::max(bounds.right, rect.right),
                                 std::max(bounds.bottom, rect.bottom)};
        }
        const RECTL inside = Intersect(bounds, SurfaceRect(surface));
        return IsEmpty(inside) ? RECTL{0, 0, 0, 0} : inside;
    }
    size_t Index(LONG x, LONG y) const {
        return static_cast<size_t>(y - bounds_.top) * width_ + (x - bounds_.left);
    }

    RECTL bounds_;
    LONG width_;
    std::vector<BYTE> cells_;
};

}  // namespace

std::vector<RECTL> FloodRuns(const SURFOBJ& surface, const std::vector<RECTL>& area, POINTL start,
                             const std::function<bool(ULONG)>& matches) {
    FillMap map(surface, area, matches);
    std::vector<RECTL> runs;
    std::vector<POINTL> seeds;
    if (map.IsOpen(start.x, start.y))
        seeds.push_back(start);
    while (!seeds.empty()) {
        const POINTL seed = seeds.back();
        seeds.pop_back();
        if (!map.IsOpen(seed.x, seed.y))
            continue;
        LONG left = seed.x, right = seed.x + 1;
        while (map.IsOpen(left - 1, seed.y))
            --left;
        while (map.IsOpen(right, seed.y))
            ++right;
        for (LONG x = left; x < right; ++x) {
            map.At(x, seed.y) = kFilled;
            for (const LONG y : {seed.y - 1, seed.y + 1}) {
                // One seed for each open stretch above and below the run.
                if (map.IsOpen(x, y) && (x == left || !map.IsOpen(x - 1, y)))
                    seeds.push_back({x, y});
            }
        }
        runs.push_back({left, seed.y, right, seed.y + 1});
    }
    std::sort(runs.begin(), runs.end(), [](const RECTL& a, const RECTL& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return runs;
}

}  // namespace platform::gdi
