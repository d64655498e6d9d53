#include "gdi_engine/coverage_mask.h"

#include <cairo.h>

#include "gdi_engine/rect_math.h"

namespace platform::gdi {
namespace {

RECTL EmptyIfNegative(const RECTL& area) {
    return IsEmpty(area) ? RECTL{0, 0, 0, 0} : area;
}

}  // namespace

CoverageMask::CoverageMask(const RECTL& area)
    : bounds(EmptyIfNegative(area)),
      stride(cairo_format_stride_for_width(CAIRO_FORMAT_A8, bounds.right - bounds.left)),
      values(static_cast<size_t>(stride) * (bounds.bottom - bounds.top), 0) {}

}  // namespace platform::gdi
