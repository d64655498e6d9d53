// Moving pixels between bitmaps and DIBs: SetDIBits and GetDIBits translate each pixel from
// the colours of one side into the other's. Scan lines count from the bottom row of both.
#include <algorithm>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/bitmap_palettes.h"
#include "gdi_application/dib_format.h"
#include "gdi_application/gdi_objects.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/xlate.h"

using namespace platform::gdi;

namespace {

// The colour table GetDIBits writes: the bitmap's own when it has the same format, else the
// format's default.
std::vector<ULONG> TableFor(const Bitmap& bitmap, ULONG format) {
    if (bitmap.surface->object.iBitmapFormat == format && bitmap.palette.Mode() == PAL_INDEXED)
        return bitmap.palette.Colors();
    return DefaultColorTable(format);
}

void DescribeBitmap(const Bitmap& bitmap, BITMAPINFOHEADER& header) {
    const SURFOBJ& surface = bitmap.surface->object;
    const ULONG format = surface.iBitmapFormat;
    header.biWidth = surface.sizlBitmap.cx;
    header.biHeight = surface.sizlBitmap.cy;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(BitsPerPixel(format));
    header.biCompression = BI_RGB;
    header.biSizeImage =
        static_cast<DWORD>(AlignedScanBytes(format, surface.sizlBitmap.cx) * surface.sizlBitmap.cy);
    header.biClrUsed = 0;
    header.biClrImportant = 0;
}

}  // namespace

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const VOID* bits, const BITMAPINFO* info,
              UINT usage) try {
    const auto target = FindGdiObjectOf<Bitmap>(bitmap);
    if (!target)
        return platform::Fail(ERROR_INVALID_HANDLE, 0);
    const auto dib = ReadDibFormat(info, usage);
    if (!dib)
        return 0;
    const LONG count = LinesWithin(*dib, start, lines);
    const auto source = DibView(*dib, bits, count);
    if (!source)
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    SURFOBJ& surface = target->surface->object;
    const LONG top = FirstRowOf(surface.sizlBitmap.cy, static_cast<LONG>(start), count);
    RECTL area{0, top, std::min(dib->size.cx, surface.sizlBitmap.cx), top + count};
    POINTL origin{0, 0};
    const auto xlate = MakeXlate(dib->palette, target->palette);
    if (!EngCopyBits(&surface, &source->object, nullptr, xlate.get(), &area, &origin))
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    return count;
}
EXPORT_GUARD(0)

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage) try {
    const auto source = FindGdiObjectOf<Bitmap>(bitmap);
    if (!source)
        return platform::Fail(ERROR_INVALID_HANDLE, 0);
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    SURFOBJ& surface = source->surface->object;
    BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount == 0) {
        DescribeBitmap(*source, header);
        return surface.sizlBitmap.cy;
    }
    const ULONG format = FormatOfBitCount(header.biBitCount);
    if (format && BitsPerPixel(format) <= 8 && header.biCompression == BI_RGB) {
        header.biClrUsed = 0;
        WriteColorTable(info, TableFor(*source, format));
    }
    const auto dib = ReadDibFormat(info, usage);
    if (!dib)
        return 0;
    header.biSizeImage = static_cast<DWORD>(DibBytes(*dib, dib->size.cy));
    if (!bits)
        return dib->size.cy;
    const LONG height = surface.sizlBitmap.cy;
    if (start >= static_cast<UINT>(std::min(height, dib->size.cy)))
        return 1;  // a start past the end copies nothing
    const LONG count = LinesWithin(*dib, start, lines);
    const auto target = DibView(*dib, bits, count);
    if (!target)
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    RECTL area{0, 0, std::min(dib->size.cx, surface.sizlBitmap.cx), count};
    POINTL origin{0, FirstRowOf(height, static_cast<LONG>(start), count)};
    const auto xlate = MakeXlate(source->palette, dib->palette);
    if (!EngCopyBits(&target->object, &surface, nullptr, xlate.get(), &area, &origin))
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    return std::min(static_cast<LONG>(start) + count, height) - static_cast<LONG>(start);
}
EXPORT_GUARD(0)
