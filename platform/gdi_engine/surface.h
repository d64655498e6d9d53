// The engine's surfaces. A Surface is what stands behind an HSURF or HBITMAP (and behind the
// engine's own temporary bitmaps): the SURFOBJ that drivers see, the pixel memory the engine
// owns (none when the caller gave the memory, or for a device surface) and the drawing calls
// that the device hooks (HOOK_*, set by EngAssociateSurface).
//
// For the application side:
//   NewBitmap(size, format)     a zeroed top-down bitmap, not entered in the handle table
//   FindSurface(hsurf)          the Surface behind a handle from EngCreateBitmap or
//                               EngCreateDeviceSurface; null for an unknown handle
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <winddi.h>

namespace platform::gdi {

struct Surface {
    SURFOBJ object{};
    std::vector<BYTE> ownedBits;
    FLONG hooks = 0;

    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// The most bytes a bitmap may have: SURFOBJ::cjBits counts them in 32 bits.
constexpr uint64_t kMostBitmapBytes = 0xFFFFFFFF;

// The bytes of a bitmap's scan lines, each rounded up to whole 32-bit words.
uint64_t BitmapBytes(SIZEL size, ULONG format);
// True for a size (1 to 65536 pixels a side) and format the engine can hold, in at most
// kMostBitmapBytes.
bool IsBitmapShape(SIZEL size, ULONG format);

// Null when the size or format is not one the engine can hold.
std::unique_ptr<Surface> NewBitmap(SIZEL size, ULONG format, bool topDown = true);

// Describes pixel memory as a bitmap: a bottom-up bitmap keeps its first scan line last in
// memory, so pvScan0 points at the last line and lDelta is negative.
void LayOutBitmap(SURFOBJ& object, SIZEL size, ULONG format, LONG scanBytes, bool topDown,
                  void* bits);

std::shared_ptr<Surface> FindSurface(HSURF handle);

}  // namespace platform::gdi
