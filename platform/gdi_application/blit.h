// Block transfers on a DC's surface, handed to the driver's DrvCopyBits, DrvBitBlt or
// DrvStretchBlt when the surface hooks them, else to the engine.
#pragma once

#include "gdi_application/device_context.h"

namespace platform::gdi {

// The box of a block: x to x + width, y to y + height.
WideBox BlockBox(int x, int y, int width, int height);
// The box of a stretch: a negative width from x covers x, x - 1, ..., x + width + 1 and is
// given as the reversed edges (x + 1, x + 1 + width), which mirror the axis; heights alike.
WideBox StretchBox(int x, int y, int width, int height);

struct BlitSource {
    SURFOBJ* surface;
    XLATEOBJ* xlate;  // source values to the DC's
};

// Transfers to `area` (device pixels) with a 32-bit raster code: DrvCopyBits for SRCCOPY
// between surfaces of one format, else DrvBitBlt with the ROP3 in both bytes of the ROP4.
// `sourcePoint` lines up with the area's top left. The pattern is `brush` or, without one,
// the DC's brush; a hollow brush paints nothing.
BOOL TransferBlock(DeviceContext& dc, const RECTL& area, const BlitSource* source,
                   POINTL sourcePoint, const LogicalBrush* brush, DWORD rop);

// Stretches `sourceRect` onto `destination` (a pair of edges in reverse on one side only
// mirrors that axis). SRCCOPY goes to DrvStretchBlt with the DC's stretch mode, colour
// adjustment and brush origin; other operations stretch into a bitmap of the surface's
// format first and transfer that. Equal sizes without mirroring are a block transfer.
BOOL TransferStretched(DeviceContext& dc, const RECTL& destination, const BlitSource& source,
                       const RECTL& sourceRect, DWORD rop);

}  // namespace platform::gdi
