#include "hole_fill.h"

#include <span>

namespace {

struct Offset {
    LONG row;
    LONG column;
};

constexpr Offset kVerticalNeighbours[] = {{-1, 0}, {1, 0}};
constexpr Offset kSixNeighbours[] = {{-1, -1}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 1}};

std::span<const Offset> NeighboursOf(HoleFillMethod method) {
    return method == HoleFillMethod::Vertical ? std::span<const Offset>(kVerticalNeighbours)
                                              : std::span<const Offset>(kSixNeighbours);
}

void FillPixel(const Plane& colour, std::span<const Offset> neighbours, LONG row, LONG column) {
    LONG sum = 0;
    LONG count = 0;
    for (const Offset& offset : neighbours) {
        const LONG r = row + offset.row;
        const LONG c = column + offset.column;
        if (r < 0 || r >= colour.height || c < 0 || c >= colour.width) {
            continue;
        }
        const BYTE value = colour.Row(r)[c];
        if (value != 0) {
            sum += value;
            ++count;
        }
    }
    if (count > 0) {
        colour.Row(row)[column] = static_cast<BYTE>(sum / count);
    }
}

void FillRow(const Plane& colour, const Plane& holeMap, std::span<const Offset> neighbours,
             LONG row, bool leftToRight) {
    const BYTE* holes = holeMap.Row(row);
    for (LONG i = 0; i < colour.width; ++i) {
        const LONG column = leftToRight ? i : colour.width - 1 - i;
        if (holes[column] != 0) {
            FillPixel(colour, neighbours, row, column);
        }
    }
}

}  // namespace

bool FillHoles(const Plane& colour, const Plane& holeMap, HoleFillMethod method) {
    if (!colour.SameSize(holeMap)) {
        return false;
    }
    if (colour.height == 0) {
        return true;
    }
    const std::span<const Offset> neighbours = NeighboursOf(method);
    const LONG bottom = colour.height - 1;
    FillRow(colour, holeMap, neighbours, bottom, true);
    bool leftToRight = false;
    for (LONG row = bottom - 1; row >= 1; --row) {
        FillRow(colour, holeMap, neighbours, row, leftToRight);
        leftToRight = !leftToRight;
    }
    if (bottom > 0) {
        FillRow(colour, holeMap, neighbours, 0, true);
    }
    return true;
}
