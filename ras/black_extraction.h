// Black extraction of a side printed in colour and black resin: black text, black lines and
// fills and grey parts of monochrome images move from the page to the K bitmap, and black in
// pictures can be kept out of it.
#pragma once

#include <optional>

#include "pdev.h"
#include "plane.h"
#include "plane_rotation.h"

// The page (24-bit, red, green, blue) in its own orientation; the object map and the K bitmap
// (8-bit, 255 marks K) in the printer's, where the side's rotation puts each page pixel.
struct ExtractionRasters {
    Plane page;
    Plane objectMap;
    Plane kBitmap;
    PlaneRotation rotation;
};

// The rasters, when they have the sizes the rotation turns into each other; the functions
// below take only rasters made here.
std::optional<ExtractionRasters> ExtractionRastersOf(const Plane& page, const Plane& objectMap,
                                                     const Plane& kBitmap,
                                                     const PlaneRotation& rotation);

// Black text (with blackTextResin) and black lines and fills (with blackPolygonResin) become K
// and leave the page white.
void ExtractTextAndLineK(const SideOptions& options, const ExtractionRasters& rasters);
// Grey pixels (equal red, green and blue v) of monochrome or grey-palette images become K of
// 255 - v and leave the page white; true when any did (the K bitmap then needs diffusing).
bool ExtractGreyImageK(const ExtractionRasters& rasters);
// Pure black in pictures (images, and grey images unless they go to K by monoBitmapResin)
// becomes (1, 1, 1), so that the page's pure-black rule leaves it in colour.
void KeepImageBlack(const SideOptions& options, const ExtractionRasters& rasters);
