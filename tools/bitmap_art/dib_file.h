// Bitmap files (.bmp) of drawn pictures, in the depths the bitmap module holds.
#pragma once

#include <cstdint>
#include <vector>

#include <cairo.h>

namespace bitmap_art {

// The picture on an ARGB32 surface as a bottom-up bitmap file: 32 bits keep the alpha channel
// (premultiplied, as alpha blending takes it); 24 bits lay the picture over white; 8 and 4 bits
// take the nearest colour of a fixed palette (a 6x6x6 colour cube with 40 greys, or the 16
// standard colours).
std::vector<uint8_t> EncodeBitmapFile(cairo_surface_t* surface, int bitCount);

}  // namespace bitmap_art
