// Drawing DIBs from the application's memory: StretchDIBits and SetDIBitsToDevice. Source
// rows count from the bottom of a bottom-up DIB and from the top of a top-down one; scan lines
// from the bottom of both. A StretchDIBits source rectangle that reaches outside the DIB draws
// nothing.
#include <algorithm>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/blit.h"
#include "gdi_application/dib_format.h"
#include "gdi_application/realize.h"
#include "gdi_engine/wide_math.h"

using namespace platform::gdi;

namespace {

std::unique_ptr<Xlate> XlateFromDib(const DeviceContext& dc, const DibFormat& dib) {
    return SourceXlate(dc, dib.palette, false, dc.attributes.backgroundColor);
}

// A source box in the rows of a top-down image: a bottom-up DIB counts its rows from the bottom
// up, so its edges turn over.
WideBox InImageRows(const DibFormat& dib, const WideBox& box) {
    if (dib.topDown)
        return box;
    return {box.left, dib.size.cy - box.bottom, box.right, dib.size.cy - box.top};
}

bool LiesInside(const WideBox& box, SIZEL size) {
    return std::min(box.left, box.right) >= 0 && std::max(box.left, box.right) <= size.cx &&
           std::min(box.top, box.bottom) >= 0 && std::max(box.top, box.bottom) <= size.cy;
}

}  // namespace

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, const VOID* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return 0;
    const auto dib = ReadDibFormat(info, usage);
    if (!dib)
        return 0;
    const auto source = DibView(*dib, bits, dib->size.cy);
    if (!source)
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    const WideBox box = InImageRows(*dib, StretchBox(sourceX, sourceY, sourceWidth, sourceHeight));
    if (!LiesInside(box, dib->size))
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    const RECTL from{static_cast<LONG>(box.left), static_cast<LONG>(box.top),
                     static_cast<LONG>(box.right), static_cast<LONG>(box.bottom)};
    const RECTL to = dc->ToDevice(StretchBox(x, y, width, height));
    const auto xlate = XlateFromDib(*dc, *dib);
    const BlitSource blitSource{&source->object, xlate.get()};
    if (!TransferStretched(*dc, to, blitSource, from, rop))
        return 0;
    return dib->topDown && rop != SRCCOPY ? -dib->size.cy : dib->size.cy;
}
EXPORT_GUARD(0)

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT lines, const VOID* bits, const BITMAPINFO* info,
                      UINT usage) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return 0;
    const auto dib = ReadDibFormat(info, usage);
    if (!dib)
        return 0;
    if (startScan >= static_cast<UINT>(dib->size.cy))
        return 1;  // a start past the end draws nothing
    const LONG count = LinesWithin(*dib, startScan, lines);
    const auto source = DibView(*dib, bits, count);
    if (!source)
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    const LONG w = static_cast<LONG>(std::min<DWORD>(width, dib->size.cx));
    const LONG h = static_cast<LONG>(std::min<DWORD>(height, dib->size.cy));
    const LONG firstRow = FirstRowOf(dib->size.cy, static_cast<LONG>(startScan), count);
    const WideBox rows = InImageRows(*dib, BlockBox(sourceX, sourceY, w, h));
    const POINTL sourcePoint{sourceX, ClampToLong(rows.top - firstRow)};
    const RECTL to = dc->ToDevice(BlockBox(x, y, w, h));
    const auto xlate = XlateFromDib(*dc, *dib);
    const BlitSource blitSource{&source->object, xlate.get()};
    if (!TransferBlock(*dc, to, &blitSource, sourcePoint, nullptr, SRCCOPY))
        return 0;
    return count;
}
EXPORT_GUARD(0)
