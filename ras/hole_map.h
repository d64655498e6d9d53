// The hole map of a side: the K pixels near enough to the edge of the black that the colour
// planes are filled in under them.
#pragma once

#include "plane.h"

// Marks 255 in `holeMap` for every non-zero pixel of `kCopy` with a zero pixel in the square
// window of the radius around it (clipped at the plane's edges), 0 everywhere else. Time is
// linear in the pixels whatever the radius. False (and nothing written) when the planes differ
// in size.
bool BuildHoleMap(const Plane& kCopy, const Plane& holeMap, LONG radius);
