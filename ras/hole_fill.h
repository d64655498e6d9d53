// Filling a colour plane in under the K pixels of the hole map, from the colours around them,
// so that no white gap shows at the edge of the black.
#pragma once

#include "plane.h"

enum class HoleFillMethod {
    Vertical,       // the pixels above and below (families 1 to 3)
    SixNeighbours,  // above-left, above-right, left, right, below-left, below-right (Tarvo)
};

// Works upward from the bottom row: a marked pixel becomes the integer average of its
// method's neighbours inside the plane that are not 0, and keeps its value when none is. The
// bottom row goes left to right, the rows between from the second-last up alternate direction
// starting right to left, and the top row goes left to right. False (and nothing changed)
// when the planes differ in size.
bool FillHoles(const Plane& colour, const Plane& holeMap, HoleFillMethod method);
