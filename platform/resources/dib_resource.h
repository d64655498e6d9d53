// Bitmap resources: a device-independent bitmap as a BITMAPINFO (header, colour masks,
// colour table) followed by the pixel bits, without the file header of a .bmp file.
#pragma once

#include <optional>
#include <span>

#include <windows.h>

namespace platform::resources {

// The BITMAPINFOHEADER fields, at the start of every supported header (40, 108 or 124 bytes).
#pragma pack(push, 1)
struct DibHeader {
    DWORD size;
    LONG width;
    LONG height;  // negative: top-down
    WORD planes;
    WORD bitCount;
    DWORD compression;
    DWORD sizeImage;
    LONG xPelsPerMeter;
    LONG yPelsPerMeter;
    DWORD colorsUsed;
    DWORD colorsImportant;
};
#pragma pack(pop)
static_assert(sizeof(DibHeader) == 40 && offsetof(DibHeader, compression) == 16);

struct DibResource {
    DibHeader header;
    std::span<const BYTE> info;        // the whole BITMAPINFO: header, masks and colour table
    std::span<const BYTE> colorTable;  // RGBQUAD entries
    std::span<const BYTE> bits;
};

// Nothing when `data` is not a whole bitmap of a supported format (uncompressed or bit
// fields, 1 to 32 bits per pixel).
std::optional<DibResource> ParseDibResource(std::span<const BYTE> data);

}  // namespace platform::resources
