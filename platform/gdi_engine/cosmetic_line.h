// Cosmetic lines: one pixel wide, drawn by our own stepping so that every pixel is certain.
// A line lights the pixels from its start pixel up to, not including, its end pixel: along
// the longer axis one pixel per step, the other coordinate rounded to the nearest pixel. An
// exact half steps only for x-major lines going up and y-major lines going left. Points round
// to the nearest pixel centre (halves down and right). Only the pixels inside the mask are
// stepped, so lines of any length in the LONG range cost what they show.
#pragma once

#include "gdi_engine/coverage_mask.h"
#include "gdi_engine/path.h"

namespace platform::gdi {

// Covers the lines of every figure of the path (Béziers flattened to within a quarter
// pixel, closed figures back to their start). A style (LA_ALTERNATE, or cstyle lengths in
// pixels counted along the longer axis, LA_STARTGAP starting with a gap) restarts with each
// figure.
void CoverCosmeticPath(CoverageMask& mask, const Path& path, const LINEATTRS* line);
// Covers one solid line between two pixels.
void CoverCosmeticLine(CoverageMask& mask, POINTL from, POINTL to);

}  // namespace platform::gdi
