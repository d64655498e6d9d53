#include "gdi_engine/surface.h"

#include <algorithm>

#include "gdi_engine/pixel_access.h"

namespace platform::gdi {
namespace {

constexpr LONG kMaxSide = 1 << 16;

}  // namespace

uint64_t BitmapBytes(SIZEL size, ULONG format) {
    return static_cast<uint64_t>(AlignedScanBytes(format, std::max<LONG>(size.cx, 0))) *
           static_cast<uint64_t>(std::max<LONG>(size.cy, 0));
}

bool IsBitmapShape(SIZEL size, ULONG format) {
    return size.cx > 0 && size.cy > 0 && size.cx <= kMaxSide && size.cy <= kMaxSide &&
           BitsPerPixel(format) != 0 && BitmapBytes(size, format) <= kMostBitmapBytes;
}

std::unique_ptr<Surface> NewBitmap(SIZEL size, ULONG format, bool topDown) {
    if (!IsBitmapShape(size, format))
        return nullptr;
    auto surface = std::make_unique<Surface>();
    const LONG scanBytes = AlignedScanBytes(format, size.cx);
    surface->ownedBits.assign(static_cast<size_t>(scanBytes) * size.cy, 0);
    LayOutBitmap(surface->object, size, format, scanBytes, topDown, surface->ownedBits.data());
    return surface;
}

void LayOutBitmap(SURFOBJ& object, SIZEL size, ULONG format, LONG scanBytes, bool topDown,
                  void* bits) {
    object.sizlBitmap = size;
    object.iBitmapFormat = format;
    object.iType = STYPE_BITMAP;
    object.fjBitmap = topDown ? BMF_TOPDOWN : 0;
    object.cjBits = static_cast<ULONG>(scanBytes) * static_cast<ULONG>(size.cy);
    object.pvBits = bits;
    object.lDelta = topDown ? scanBytes : -scanBytes;
    object.pvScan0 =
        topDown ? bits : static_cast<BYTE*>(bits) + static_cast<ptrdiff_t>(size.cy - 1) * scanBytes;
}

}  // namespace platform::gdi
