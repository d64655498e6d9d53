#include "sharpen.h"

#include <algorithm>
#include <vector>

namespace {

// new = (centre * value - side * (before + after)) / divisor, kept within 0 and the maximum.
// The weights are constants so that the loops over a row vectorise.
template <LONG kCentre, LONG kSide, LONG kDivisor>
BYTE Apply(BYTE before, BYTE value, BYTE after, BYTE maximum) {
    const LONG sum = kCentre * value - kSide * (before + after);
    return static_cast<BYTE>(std::clamp<LONG>(sum / kDivisor, 0, maximum));
}

template <LONG kCentre, LONG kSide, LONG kDivisor>
void SharpenColumns(const Plane& plane, BYTE maximum) {
    if (plane.height < 3) {
        return;
    }
    std::vector<BYTE> above(plane.Row(0), plane.Row(0) + plane.width);
    std::vector<BYTE> current(static_cast<size_t>(plane.width));
    for (LONG y = 1; y < plane.height - 1; ++y) {
        BYTE* row = plane.Row(y);
        const BYTE* below = plane.Row(y + 1);
        std::copy_n(row, plane.width, current.begin());
        for (LONG x = 0; x < plane.width; ++x) {
            row[x] = Apply<kCentre, kSide, kDivisor>(above[x], current[x], below[x], maximum);
        }
        above.swap(current);
    }
}

template <LONG kCentre, LONG kSide, LONG kDivisor>
void SharpenRows(const Plane& plane, BYTE maximum) {
    if (plane.width < 3) {
        return;
    }
    std::vector<BYTE> before(static_cast<size_t>(plane.width));
    for (LONG y = 0; y < plane.height; ++y) {
        BYTE* row = plane.Row(y);
        std::copy_n(row, plane.width, before.begin());
        for (LONG x = 1; x < plane.width - 1; ++x) {
            row[x] =
                Apply<kCentre, kSide, kDivisor>(before[x - 1], before[x], before[x + 1], maximum);
        }
    }
}

template <LONG kCentre, LONG kSide, LONG kDivisor>
void SharpenWith(const Plane& plane, BYTE maximum) {
    SharpenColumns<kCentre, kSide, kDivisor>(plane, maximum);
    SharpenRows<kCentre, kSide, kDivisor>(plane, maximum);
}

}  // namespace

void Sharpen(const Plane& plane, SHORT strength, BYTE maximum) {
    switch (strength) {
        case -1:
            return SharpenWith<6, 1, 4>(plane, maximum);
        case 0:
            return SharpenWith<4, 1, 2>(plane, maximum);
        case 1:
            return SharpenWith<10, 3, 4>(plane, maximum);
        case 2:
            return SharpenWith<3, 1, 1>(plane, maximum);
        default:
            return;  // any other strength leaves the plane as it is
    }
}
