#include "hole_map.h"

#include <algorithm>
#include <vector>

namespace {

constexpr BYTE kHole = 255;

// Open (non-K) places among 0 .. radius of a line of `length`: the window of place 0.
template <typename IsOpen>
LONG FirstWindowCount(LONG length, LONG radius, IsOpen&& isOpen) {
    LONG count = 0;
    for (LONG i = 0; i <= std::min(radius, length - 1); ++i) {
        count += isOpen(i) ? 1 : 0;
    }
    return count;
}

// How the count changes as the window [centre - radius, centre + radius] moves on by one.
template <typename IsOpen>
LONG WindowStep(LONG length, LONG radius, LONG centre, IsOpen&& isOpen) {
    LONG step = 0;
    if (centre + radius + 1 < length) {
        step += isOpen(centre + radius + 1) ? 1 : 0;
    }
    if (centre - radius >= 0) {
        step -= isOpen(centre - radius) ? 1 : 0;
    }
    return step;
}

// Per pixel: 1 when a zero pixel of its row lies within the radius.
std::vector<BYTE> OpenAlongRows(const Plane& kCopy, LONG radius) {
    std::vector<BYTE> open(static_cast<size_t>(kCopy.width) * kCopy.height);
    for (LONG y = 0; y < kCopy.height; ++y) {
        const BYTE* row = kCopy.Row(y);
        BYTE* out = open.data() + static_cast<size_t>(y) * kCopy.width;
        const auto isOpen = [row](LONG x) { return row[x] == 0; };
        LONG count = FirstWindowCount(kCopy.width, radius, isOpen);
        for (LONG x = 0; x < kCopy.width; ++x) {
            out[x] = count > 0;
            count += WindowStep(kCopy.width, radius, x, isOpen);
        }
    }
    return open;
}

}  // namespace

bool BuildHoleMap(const Plane& kCopy, const Plane& holeMap, LONG radius) {
    if (!kCopy.SameSize(holeMap)) {
        return false;
    }
    radius = std::max<LONG>(radius, 0);
    const std::vector<BYTE> openInRow = OpenAlongRows(kCopy, radius);
    const LONG width = kCopy.width;
    std::vector<LONG> counts(static_cast<size_t>(width));
    for (LONG x = 0; x < width; ++x) {
        const auto isOpen = [&](LONG y) { return openInRow[static_cast<size_t>(y) * width + x]; };
        counts[x] = FirstWindowCount(kCopy.height, radius, isOpen);
    }
    for (LONG y = 0; y < kCopy.height; ++y) {
        const BYTE* k = kCopy.Row(y);
        BYTE* holes = holeMap.Row(y);
        for (LONG x = 0; x < width; ++x) {
            holes[x] = k[x] != 0 && counts[x] > 0 ? kHole : 0;
            const auto isOpen = [&](LONG row) {
                return openInRow[static_cast<size_t>(row) * width + x];
            };
            counts[x] += WindowStep(kCopy.height, radius, y, isOpen);
        }
    }
    return true;
}
