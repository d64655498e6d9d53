// Device-independent bitmaps (BITMAPINFO and bits) as the engine sees them: the format,
// layout and colours checked from the application's header, and surfaces over the
// application's bits.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <windows.h>

#include "gdi_engine/palette.h"
#include "gdi_engine/surface.h"

namespace platform::gdi {

struct DibFormat {
    SIZEL size;  // height as |biHeight|
    bool topDown;
    ULONG format;     // BMF_*
    LONG scanBytes;   // rounded up to 32-bit words
    Palette palette;  // colour table, bit fields, or blue in byte 0 for 24 and 32 bpp
};

// BMF_* of 1, 4, 8, 16, 24 or 32 bits per pixel; 0 for others.
ULONG FormatOfBitCount(WORD bitCount);

// Takes DIB_RGB_COLORS headers of 40, 52, 56, 108 or 124 bytes with 1, 4, 8, 16, 24 or 32
// bpp, BI_RGB or (16 and 32 bpp) BI_BITFIELDS, at most 65536 pixels a side and 4 GiB of
// scan lines. Nothing, with
// ERROR_INVALID_PARAMETER (ERROR_NOT_SUPPORTED for compression and palette indices),
// otherwise.
std::optional<DibFormat> ReadDibFormat(const BITMAPINFO* info, UINT usage);

// A surface over `rows` scan lines of DIB bits (no copy), in the DIB's order: for a bottom-up
// DIB the first scan line in memory is the surface's last row. Null for no rows.
std::unique_ptr<Surface> DibView(const DibFormat& dib, const void* bits, LONG rows);

// Writes colours as the RGBQUAD table that follows the header.
void WriteColorTable(BITMAPINFO* info, const std::vector<ULONG>& colors);

// Scan lines count from the bottom row, for top-down DIBs as well, and a DIB taller or shorter
// than a bitmap lines up with it at the bottom.
//
// How many of the scan lines [start, start + lines) the DIB has.
LONG LinesWithin(const DibFormat& dib, UINT start, UINT lines);
// The top row, in an image `height` rows high, of the scan lines [start, start + lines).
LONG FirstRowOf(LONG height, LONG start, LONG lines);

// The number of bytes of `rows` scan lines.
size_t DibBytes(const DibFormat& dib, LONG rows);

}  // namespace platform::gdi
