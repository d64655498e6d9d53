// Which pixels of an area a path or a string of glyphs covers: one byte per pixel, 0 or 255.
// Its rows are laid out as cairo's A8 image format expects them.
#pragma once

#include <vector>

#include <winddi.h>

namespace platform::gdi {

struct CoverageMask {
    explicit CoverageMask(const RECTL& area);

    BYTE* Row(LONG y) { return values.data() + static_cast<size_t>(y - bounds.top) * stride; }
    const BYTE* Row(LONG y) const {
        return values.data() + static_cast<size_t>(y - bounds.top) * stride;
    }
    void Cover(LONG x, LONG y) {
        if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) {
            Row(y)[x - bounds.left] = 255;
        }
    }

    RECTL bounds;  // empty when nothing can be covered
    LONG stride;
    std::vector<BYTE> values;
};

}  // namespace platform::gdi
