// The one place where pixels are combined: every blit, paint, path and text operation ends
// in ApplyRaster.
#pragma once

#include <winddi.h>

#include "gdi_engine/coverage_mask.h"
#include "gdi_engine/rop.h"

namespace platform::gdi {

// What target pixels are combined with. An offset leads from a target pixel to its source
// (or mask) pixel; the brush pattern's first pixel lies at brushOrigin.
struct RasterInputs {
    const SURFOBJ* source = nullptr;
    POINTL sourceOffset{};
    XLATEOBJ* xlate = nullptr;
    const SURFOBJ* mask = nullptr;
    POINTL maskOffset{};
    const BRUSHOBJ* brush = nullptr;
    POINTL brushOrigin{};
    const CoverageMask* coverage = nullptr;  // when given, only covered pixels change
};

// Combines the pixels of `area` (an ordered rectangle) that the clip leaves visible. A pixel
// takes the foreground ROP3 where the mask's bit is 1 (without a mask: where the brush has
// its foreground, i.e. everywhere but between a hatch's lines) and the background ROP3
// elsewhere. Source and mask pixels outside their surfaces leave the target pixel alone. A
// source that shares the target's memory is read as it was before the operation. False when
// the target has no pixels or the operation needs a source or brush that it lacks.
bool ApplyRaster(SURFOBJ& target, const RECTL& area, const CLIPOBJ* clip, Rop4Parts rop,
                 const RasterInputs& inputs);

// Draws the covered pixels with the brush and the mix (paths, lines, text).
bool ApplyCoverage(SURFOBJ& target, const CoverageMask& coverage, const CLIPOBJ* clip,
                   const BRUSHOBJ* brush, const POINTL* brushOrigin, MIX mix);

}  // namespace platform::gdi
