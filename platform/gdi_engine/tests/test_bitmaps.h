// Bitmaps for the engine's tests: made, filled with reproducible values and read back.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gdi_engine/pixel_access.h"
#include "gdi_engine/surface.h"

namespace gdi_test {

inline std::unique_ptr<platform::gdi::Surface> Bitmap(LONG width, LONG height, ULONG format) {
    auto bitmap = platform::gdi::NewBitmap({width, height}, format);
    EXPECT_TRUE(bitmap);
    return bitmap;
}

// Every pixel gets a value from a small generator seeded with `seed`.
inline void FillWithNoise(SURFOBJ& surface, ULONG seed) {
    ULONG state = seed * 2654435761u + 1;
    for (LONG y = 0; y < surface.sizlBitmap.cy; ++y) {
        for (LONG x = 0; x < surface.sizlBitmap.cx; ++x) {
            state = state * 1664525u + 1013904223u;
            const ULONG value = (state >> 8) ^ (state << 13);
            platform::gdi::WritePixels(surface, x, y, 1, &value);
        }
    }
}

inline void Fill(SURFOBJ& surface, ULONG value) {
    for (LONG y = 0; y < surface.sizlBitmap.cy; ++y) {
        for (LONG x = 0; x < surface.sizlBitmap.cx; ++x) {
            platform::gdi::WritePixels(surface, x, y, 1, &value);
        }
    }
}

inline ULONG Pixel(const SURFOBJ& surface, LONG x, LONG y) {
    return platform::gdi::ReadPixel(surface, x, y);
}

// Pixels 0 to width - 1 of row y: '#' where the value is not 0, '.' where it is.
inline std::string RowPattern(const SURFOBJ& surface, LONG y, LONG width) {
    std::string row;
    for (LONG x = 0; x < width; ++x)
        row += Pixel(surface, x, y) ? '#' : '.';
    return row;
}

}  // namespace gdi_test
