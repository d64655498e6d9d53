// Reading and writing pixel values of a bitmap surface, whatever its format. A pixel value is
// the pixel's bits as an unsigned number: 1 bpp pixels are packed from the high bit of a byte,
// 4 bpp pixels from the high nibble, wider pixels are stored least significant byte first.
#pragma once

#include <winddi.h>

namespace platform::gdi {

// 1, 4, 8, 16, 24 or 32; 0 for a format the engine does not draw on.
ULONG BitsPerPixel(ULONG format);
// The bits a pixel value of the format can hold.
ULONG PixelValueMask(ULONG format);
// The shortest scan line of a bitmap, rounded up to whole 32-bit words.
LONG AlignedScanBytes(ULONG format, LONG width);
// True for a surface with pixel memory in a format the engine draws on.
bool IsDrawable(const SURFOBJ* surface);

// Reads or writes `count` pixels of scan line y from x on; the caller keeps them inside.
void ReadPixels(const SURFOBJ& surface, LONG x, LONG y, LONG count, ULONG* values);
void WritePixels(SURFOBJ& surface, LONG x, LONG y, LONG count, const ULONG* values);
ULONG ReadPixel(const SURFOBJ& surface, LONG x, LONG y);

// True for the formats whose pixels are whole bytes (8 to 32 bpp), which FillPixels and
// CopyPixels take.
bool HasBytePixels(ULONG format);
// Gives `count` pixels of scan line y from x on the value.
void FillPixels(SURFOBJ& surface, LONG x, LONG y, LONG count, ULONG value);
// Copies `count` pixels from the source's line sourceY at sourceX, of the same format.
void CopyPixels(SURFOBJ& target, LONG x, LONG y, const SURFOBJ& source, LONG sourceX, LONG sourceY,
                LONG count);

}  // namespace platform::gdi
