// Drawing DIBs from the application's memory: StretchDIBits and SetDIBitsToDevice. Source
// rows count from the bottom of a bottom-up DIB and from the top of a top-down one.
#include <algorithm>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/blit.h"
#include "gdi_application/dib_format.h"
#include "gdi_application/realize.h"

using namespace platform::gdi;

namespace {

std::unique_ptr<Xlate> XlateFromDib(const DeviceContext& dc, const DibFormat& dib) {
    return SourceXlate(dc, dib.palette, false, dc.attributes.backgroundColor);
}

// The rows of the image that a source rectangle `sourceY`, `height` covers, as top and bottom
// of a top-down image; a negative height keeps the pair reversed.
std::pair<LONG, LONG> SourceRows(const DibFormat& dib, LONG sourceY, LONG height) {
    if (dib.topDown)
        return {sourceY, sourceY + height};
    return {dib.size.cy - sourceY - height, dib.size.cy - sourceY};
}

}  // namespace

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, const VOID* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return 0;
    const auto dib = ReadDibFormat(info, usage);
    if (!dib)
        return 0;
    const auto source = DibView(*dib, bits, dib->size.cy);
    if (!source)
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    const auto [top, bottom] = SourceRows(*dib, sourceY, sourceHeight);
    const RECTL from{sourceX, top, sourceX + sourceWidth, bottom};
    const RECTL to = dc->ToDevice(RECT{x, y, x + width, y + height});
    const auto xlate = XlateFromDib(*dc, *dib);
    const BlitSource blitSource{&source->object, xlate.get()};
    if (!TransferStretched(*dc, to, blitSource, from, rop))
        return 0;
    return dib->size.cy;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT lines, const VOID* bits, const BITMAPINFO* info,
                      UINT usage) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return 0;
    const auto dib = ReadDibFormat(info, usage);
    if (!dib)
        return 0;
    const LONG count = LinesWithin(*dib, startScan, lines);
    const auto source = DibView(*dib, bits, count);
    if (!source)
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    const LONG w = static_cast<LONG>(std::min<DWORD>(width, dib->size.cx));
    const LONG h = static_cast<LONG>(std::min<DWORD>(height, dib->size.cy));
    const LONG firstRow = FirstRowOf(*dib, dib->size.cy, static_cast<LONG>(startScan), count);
    const POINTL sourcePoint{sourceX, SourceRows(*dib, sourceY, h).first - firstRow};
    const RECTL to = dc->ToDevice(RECT{x, y, x + w, y + h});
    const auto xlate = XlateFromDib(*dc, *dib);
    const BlitSource blitSource{&source->object, xlate.get()};
    if (!TransferBlock(*dc, to, &blitSource, sourcePoint, nullptr, SRCCOPY))
        return 0;
    return count;
}
