#include "sharpen.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct Kernel {
    LONG centre;   // c
    LONG side;     // a
    LONG divisor;  // b
};

std::optional<Kernel> KernelOf(SHORT strength) {
    switch (strength) {
        case -1:
            return Kernel{6, 1, 4};
        case 0:
            return Kernel{4, 1, 2};
        case 1:
            return Kernel{10, 3, 4};
        case 2:
            return Kernel{3, 1, 1};
        default:
            return std::nullopt;
    }
}

BYTE Apply(const Kernel& kernel, BYTE before, BYTE value, BYTE after, BYTE maximum) {
    const LONG sum = kernel.centre * value - kernel.side * (before + after);
    return static_cast<BYTE>(std::clamp<LONG>(sum / kernel.divisor, 0, maximum));
}

void SharpenColumns(const Plane& plane, const Kernel& kernel, BYTE maximum) {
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
            row[x] = Apply(kernel, above[x], current[x], below[x], maximum);
        }
        above.swap(current);
    }
}

void SharpenRows(const Plane& plane, const Kernel& kernel, BYTE maximum) {
    if (plane.width < 3) {
        return;
    }
    for (LONG y = 0; y < plane.height; ++y) {
        BYTE* row = plane.Row(y);
        BYTE left = row[0];
        for (LONG x = 1; x < plane.width - 1; ++x) {
            const BYTE value = row[x];
            row[x] = Apply(kernel, left, value, row[x + 1], maximum);
            left = value;
        }
    }
}

}  // namespace

void Sharpen(const Plane& plane, SHORT strength, BYTE maximum) {
    const std::optional<Kernel> kernel = KernelOf(strength);
    if (!kernel) {
        return;
    }
    SharpenColumns(plane, *kernel, maximum);
    SharpenRows(plane, *kernel, maximum);
}
