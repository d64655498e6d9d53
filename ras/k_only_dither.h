// The K plane of a side that prints K only, turned into dots by the side's K dither method.
#pragma once

#include "plane.h"
#include "plane_rotation.h"

// The K bitmap holds grey values (card printers: 255 white; reverse transfer: 255 full ink).
// `orderedDither` (the side's `monoHalftoning` non-zero) takes the 8 x 8 patterns of the page
// pixel under each K pixel, else error diffusion. False (and nothing changed) when the planes
// do not fit the rotation.
bool DitherKOnly(const Plane& kBitmap, const Plane& page, const PlaneRotation& rotation,
                 bool reverseTransfer, bool orderedDither);
