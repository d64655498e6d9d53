// The outside colour-match table of a document: five planes of cyan, magenta and yellow over a
// grid of n x n x n points, n = 256 / step + 1; grid point (i, j, k) stands for red i x step,
// green j x step and blue k x step.
#pragma once

#include <vector>

#include "cmy.h"

constexpr int kOutsidePlanes = 5;
constexpr int kPlane4 = 4;  // read only for the alternative film

struct ColourTable {
    LONG step;
    LONG points;  // n
    bool hasPlane4;
    // Per grid point, red outermost: cyan of planes 0-4, magenta of 0-4, yellow of 0-4.
    std::vector<BYTE> grid;

    bool HasPlane(int plane) const {
        return (plane >= 0 && plane < kPlane4) || (plane == kPlane4 && hasPlane4);
    }
    Cmy At(int plane, LONG i, LONG j, LONG k) const {
        const BYTE* point =
            &grid[((static_cast<size_t>(i) * points + j) * points + k) * 3 * kOutsidePlanes];
        return {point[plane], point[kOutsidePlanes + plane], point[2 * kOutsidePlanes + plane]};
    }
};
