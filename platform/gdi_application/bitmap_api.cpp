// Bitmaps: CreateBitmap, CreateCompatibleBitmap, CreateDIBSection and CreateDIBitmap. Each
// is an engine bitmap, entered in the object table under its surface handle.
#include <algorithm>
#include <cstring>
#include <limits>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/bitmap_palettes.h"
#include "gdi_application/device_context.h"
#include "gdi_application/dib_format.h"
#include "gdi_engine/pixel_access.h"

using namespace platform::gdi;

namespace {

struct BitmapShape {
    SIZEL size;
    ULONG format;
    bool topDown;
};

HBITMAP AddBitmap(const BitmapShape& shape, Palette palette, bool monochrome,
                  std::optional<BITMAPINFOHEADER> dibHeader) {
    if (!IsBitmapShape(shape.size, shape.format)) {
        const bool tooLarge = BitmapBytes(shape.size, shape.format) > kMostBitmapBytes;
        return platform::Fail<HBITMAP>(tooLarge ? ERROR_NOT_ENOUGH_MEMORY
                                                : ERROR_INVALID_PARAMETER);
    }
    const HBITMAP handle =
        EngCreateBitmap(shape.size, 0, shape.format, shape.topDown ? BMF_TOPDOWN : 0, nullptr);
    const auto surface = FindSurface(reinterpret_cast<HSURF>(handle));
    if (!surface)
        return platform::Fail<HBITMAP>(ERROR_NOT_ENOUGH_MEMORY);
    auto bitmap = std::make_shared<Bitmap>(
        Bitmap{surface, std::move(palette), monochrome, dibHeader, nullptr});
    return static_cast<HBITMAP>(AddGdiObjectAs(handle, std::move(bitmap)));
}

// Device bitmap rows start on 16-bit boundaries.
void CopyDeviceBitmapRows(SURFOBJ& surface, const BYTE* bits, ULONG bitCount) {
    const size_t rowBytes = (static_cast<size_t>(surface.sizlBitmap.cx) * bitCount + 7) / 8;
    const size_t stride = (static_cast<size_t>(surface.sizlBitmap.cx) * bitCount + 15) / 16 * 2;
    auto* row = static_cast<BYTE*>(surface.pvScan0);
    for (LONG y = 0; y < surface.sizlBitmap.cy; ++y, row += surface.lDelta)
        std::memcpy(row, bits + y * stride, rowBytes);
}

// A device bitmap in the format of the DC's surface; monochrome without a DC.
HBITMAP CompatibleBitmap(const DeviceContext* dc, int width, int height) {
    const BitmapShape shape{{width, height}, BMF_1BPP, true};
    if (!dc)
        return AddBitmap(shape, DeviceBitmapPalette(BMF_1BPP), true, std::nullopt);
    const SURFOBJ* surface = dc->Target().surface;
    if (!surface)
        return platform::Fail<HBITMAP>(ERROR_INVALID_PARAMETER);
    return AddBitmap({shape.size, surface->iBitmapFormat, true}, dc->Colors(),
                     dc->DrawsMonochrome(), std::nullopt);
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const VOID* bits) try {
    const ULONG format = bitCount <= 32 ? FormatOfBitCount(static_cast<WORD>(bitCount)) : 0;
    if (planes != 1 || !format)
        return platform::Fail<HBITMAP>(ERROR_INVALID_PARAMETER);
    const HBITMAP bitmap = AddBitmap({{width, height}, format, true}, DeviceBitmapPalette(format),
                                     format == BMF_1BPP, std::nullopt);
    if (bitmap && bits) {
        CopyDeviceBitmapRows(FindGdiObjectOf<Bitmap>(bitmap)->surface->object,
                             static_cast<const BYTE*>(bits), bitCount);
    }
    return bitmap;
}
EXPORT_GUARD(nullptr)

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) try {
    const auto dc = FindDc(hdc);
    return dc ? CompatibleBitmap(dc.get(), width, height) : nullptr;
}
EXPORT_GUARD(nullptr)

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section,
                         DWORD) try {
    if (section)
        return platform::Fail<HBITMAP>(ERROR_NOT_SUPPORTED);
    const auto dib = ReadDibFormat(info, usage);
    if (!dib)
        return nullptr;
    BITMAPINFOHEADER header = info->bmiHeader;
    header.biSizeImage = static_cast<DWORD>(DibBytes(*dib, dib->size.cy));
    const HBITMAP bitmap =
        AddBitmap({dib->size, dib->format, dib->topDown}, dib->palette, false, header);
    if (bits)
        *bits = bitmap ? FindGdiObjectOf<Bitmap>(bitmap)->surface->object.pvBits : nullptr;
    return bitmap;
}
EXPORT_GUARD(nullptr)

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const VOID* bits,
                       const BITMAPINFO* info, UINT usage) try {
    if (!header || header->biWidth <= 0 || header->biHeight == 0 ||
        header->biHeight == std::numeric_limits<LONG>::min()) {
        return platform::Fail<HBITMAP>(ERROR_INVALID_PARAMETER);
    }
    const auto dc = hdc ? FindDc(hdc) : nullptr;
    if (hdc && !dc)
        return nullptr;
    const int height = std::abs(header->biHeight);
    const HBITMAP bitmap = CompatibleBitmap(dc.get(), header->biWidth, height);
    if (bitmap && (init & CBM_INIT) &&
        SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}
EXPORT_GUARD(nullptr)
