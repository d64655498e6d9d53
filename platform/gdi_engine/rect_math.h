// Rectangle arithmetic on the engine's exclusive rectangles (right and bottom are outside).
#pragma once

#include <algorithm>

#include <winddi.h>

#include "gdi_engine/wide_math.h"

namespace platform::gdi {

inline bool IsEmpty(const RECTL& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

inline RECTL Intersect(const RECTL& a, const RECTL& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

inline bool Contains(const RECTL& outer, const RECTL& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

inline RECTL Ordered(const RECTL& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// Moved by (dx, dy); edges that would leave the LONG range stop at its ends.
inline RECTL Offset(const RECTL& r, int64_t dx, int64_t dy) {
    return {ClampToLong(r.left + dx), ClampToLong(r.top + dy), ClampToLong(r.right + dx),
            ClampToLong(r.bottom + dy)};
}

inline RECTL SurfaceRect(const SURFOBJ& surface) {
    return {0, 0, surface.sizlBitmap.cx, surface.sizlBitmap.cy};
}

}  // namespace platform::gdi
