// The conversion of a drawn page into the printer's orientation: every page pixel becomes the
// cyan, magenta, yellow and K bytes of one work-bitmap pixel (or one grey byte of a K-only
// side), placed on its printhead line.
#pragma once

#include "pdev.h"
#include "plane.h"
#include "plane_rotation.h"

// The page's pixels that are converted: all rows, and on a page wider than tall the columns
// up to the printable x offset from the right edge.
Plane ConvertedPage(const PDEV& pdev, const SURFOBJ& page);

// Where each converted page pixel lands. Card printers turn a wide page a quarter to the right
// and a tall one not, each turned further by the 180-degree flag. The reverse-transfer family
// prints mirrored: a wide page upside down (with the flag, left to right), a tall page across
// its diagonal (with the flag, across the other diagonal). The object map and the K bitmap of
// the side take the same placement, so that K and colour stay registered.
PlaneRotation PagePlacement(const PDEV& pdev, const Plane& convertedPage);

// The destination plane of the placement: the first rows and columns of `bitmap`.
Plane PlacedPlane(const SURFOBJ& bitmap, const PlaneRotation& placement);

// Converts the page by the side's resin mode, K decisions and colour match into the target:
// the 32-bit work bitmap, or in resin mode 2 the 8-bit grey plane. Card printers keep 6-bit
// values of the four bytes. False (nothing converted) when the target does not fit.
bool ConvertPage(const PDEV& pdev, const Plane& page, const PlaneRotation& placement,
                 const Plane& target);
