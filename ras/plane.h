// A view of the rows of a side's bitmap or plane: 8-bit planes, the 24-bit page and the
// 32-bit work bitmap alike; the code that reads it knows the bytes per pixel.
#pragma once

#include <cstddef>

#include <winddi.h>

struct Plane {
    BYTE* bits;
    LONG width;
    LONG height;
    LONG stride;  // bytes from one row to the next

    BYTE* Row(LONG row) const { return bits + static_cast<ptrdiff_t>(row) * stride; }
    bool SameSize(const Plane& other) const {
        return width == other.width && height == other.height;
    }
};

// The rows of a locked engine surface.
inline Plane PlaneOf(const SURFOBJ& surface) {
    return {static_cast<BYTE*>(surface.pvScan0), surface.sizlBitmap.cx, surface.sizlBitmap.cy,
            surface.lDelta};
}
