// Ordered dither of the K plane with 8 x 8 patterns, one per band of 32 darkness levels of the
// page pixel under each K pixel.
#pragma once

#include "plane.h"
#include "plane_rotation.h"

// The K bitmap lies in the printer's orientation, the page (24-bit, red, green, blue) in its
// own; the rotation maps page pixels to K pixels. Both return false (and change nothing) when
// the planes do not fit the rotation.
//
// Card printers: a K pixel of 255 (white) stays 255 and one of 0 stays 0 (a dot); any other
// becomes 0 where the pattern of the page pixel's darkness is set, else 255.
bool OrderedDitherGrey(const Plane& kBitmap, const Plane& page, const PlaneRotation& rotation);
// Reverse-transfer printers: every K pixel becomes 255 (ink) where the pattern is set, else 0.
bool OrderedDitherInk(const Plane& kBitmap, const Plane& page, const PlaneRotation& rotation);
