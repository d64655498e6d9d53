// The colours of bitmaps that come without a colour table: device bitmaps made by
// CreateBitmap and the colour tables that GetDIBits writes.
#pragma once

#include <vector>

#include "gdi_engine/palette.h"

namespace platform::gdi {

// 1 bpp: black and white; 4 bpp: the 16 VGA colours; 8 bpp: 3-3-2 levels of red, green and
// blue; 16 bpp: 5-6-5 bit fields; 24 and 32 bpp: blue in byte 0, as in a DIB.
Palette DeviceBitmapPalette(ULONG format);
// The entries of an indexed palette of the format; empty for the others.
std::vector<ULONG> DefaultColorTable(ULONG format);

}  // namespace platform::gdi
