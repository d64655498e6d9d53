// EngStrokePath, EngFillPath, EngStrokeAndFillPath and EngLineTo: a path becomes a coverage
// mask, which is then drawn with the brush and the mix.
#include <cmath>
#include <optional>

#include <platform_extensions.h>

#include "gdi_engine/clip_region.h"
#include "gdi_engine/cosmetic_line.h"
#include "gdi_engine/path_raster.h"
#include "gdi_engine/raster_op.h"
#include "gdi_engine/rect_math.h"
#include "gdi_engine/xform.h"

namespace platform::gdi {
namespace {

// How far a geometric pen reaches beyond the path: half its width, stretched by the
// transform, by a miter or by a square cap.
LONG PenReach(const LINEATTRS& line, const XFORML& m) {
    const double stretch = StretchOf(m);
    const double spread = std::max(line.iJoin == JOIN_MITER ? line.eMiterLimit : 1.0f, 1.5f);
    constexpr double kFarthest = 1 << 20;
    const double reach = std::abs(line.elWidth.e) / 2 * stretch * spread;
    return static_cast<LONG>(std::ceil(std::min(reach, kFarthest))) + 1;
}

// The mask's area follows only from the reach, the surface's size and the clip, so that
// surfaces of one size get the same mask whatever their format.
CoverageMask MaskFor(const SURFOBJ& surface, const CLIPOBJ* clip, const RECTL& reach) {
    return CoverageMask(ClipBounds(clip, Intersect(reach, SurfaceRect(surface))));
}

std::optional<CoverageMask> StrokeCoverage(const SURFOBJ& surface, const Path& path,
                                           const CLIPOBJ* clip, const XFORMOBJ* xform,
                                           const LINEATTRS* line) {
    if (line && (line->fl & LA_GEOMETRIC)) {
        const XFORML transform = MatrixOf(xform);
        CoverageMask mask = MaskFor(surface, clip, path.PixelReach(PenReach(*line, transform)));
        if (!CoverStrokedPath(mask, path, *line, transform))
            return std::nullopt;
        return mask;
    }
    CoverageMask mask = MaskFor(surface, clip, path.PixelReach(1));
    CoverCosmeticPath(mask, path, line);
    return mask;
}

CoverageMask FillCoverage(const SURFOBJ& surface, const Path& path, const CLIPOBJ* clip,
                          FLONG options) {
    CoverageMask mask = MaskFor(surface, clip, path.PixelReach(1));
    CoverFilledPath(mask, path, options & FP_WINDINGMODE);
    return mask;
}

const Path& AsPath(const PATHOBJ* path) {
    return *static_cast<const Path*>(path);
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL APIENTRY EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                            POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) try {
    if (!pso || !ppo || !pbo)
        return FALSE;
    const auto mask = StrokeCoverage(*pso, AsPath(ppo), pco, pxo, plineattrs);
    return mask && ApplyCoverage(*pso, *mask, pco, pbo, pptlBrushOrg, mix) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                          POINTL* pptlBrushOrg, MIX mix, FLONG flOptions) try {
    if (!pso || !ppo || !pbo)
        return FALSE;
    const CoverageMask mask = FillCoverage(*pso, AsPath(ppo), pco, flOptions);
    return ApplyCoverage(*pso, mask, pco, pbo, pptlBrushOrg, mix) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                   BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                   POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) try {
    return EngFillPath(pso, ppo, pco, pboFill, pptlBrushOrg, mixFill, flOptions) &&
                   EngStrokePath(pso, ppo, pco, pxo, pboStroke, pptlBrushOrg, plineattrs, mixFill)
               ? TRUE
               : FALSE;
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY EngLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2,
                        LONG y2, RECTL*, MIX mix) try {
    if (!pso || !pbo)
        return FALSE;
    const RECTL reach{std::min(x1, x2), std::min(y1, y2),
                      ClampToLong(std::max(x1, x2) + int64_t{1}),
                      ClampToLong(std::max(y1, y2) + int64_t{1})};
    CoverageMask mask = MaskFor(*pso, pco, reach);
    CoverCosmeticLine(mask, {x1, y1}, {x2, y2});
    return ApplyCoverage(*pso, mask, pco, pbo, nullptr, mix) ? TRUE : FALSE;
}
EXPORT_GUARD(FALSE)
