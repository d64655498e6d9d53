// Bitmap files (.bmp) of drawn pictures, in the depths the bitmap module holds.
#pragma once

#include <cstdint>
#include <vector>

#include <cairo.h>

namespace bitmap_art {

// The picture on an ARGB32 surface as a bottom-up bitmap file: 32 bits keep the alpha channel
// (premultiplied, as alpha blending takes it); 24 bits lay the picture over white; 8 and 4 bits
// lay it over white and reduce it to a fixed palette (a 6x6x6 colour cube with 40 greys, or the
// 16 standard colours) by error diffusion, so that an area keeps its colour on average, and
// leave the surface showing the palette colours the file holds.
std::vector<uint8_t> EncodeBitmapFile(cairo_surface_t* surface, int bitCount);

}  // namespace bitmap_art
