// Filling and wide stroking of paths by cairo, without antialiasing: a pixel is covered when
// its centre lies inside the shape, a centre on a left or top edge counting as inside and on
// a right or bottom edge as outside. The result depends only on the path, the line
// attributes, the transform and the mask's area, never on the surface drawn on.
#pragma once

#include "gdi_engine/coverage_mask.h"
#include "gdi_engine/path.h"

namespace platform::gdi {

// Open figures are closed for filling.
void CoverFilledPath(CoverageMask& mask, const Path& path, bool winding);
// A geometric line (LA_GEOMETRIC): its width, dash lengths (cstyle, LA_STARTGAP,
// elStyleState) and the pen's shape are in world units, which the transform's linear part
// takes to device space. False for a transform that cannot be inverted or a dash pattern
// with a negative length or no length at all.
bool CoverStrokedPath(CoverageMask& mask, const Path& path, const LINEATTRS& line,
                      const XFORML& transform);

}  // namespace platform::gdi
