// Block transfers between DCs and fills: BitBlt, StretchBlt, PatBlt, FillRect and FillRgn.
#include <algorithm>

#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/blit.h"
#include "gdi_application/ddi_call.h"
#include "gdi_application/drawing_clip.h"
#include "gdi_application/realize.h"
#include "gdi_engine/rop.h"

using namespace platform::gdi;

namespace {

WideBox Ordered(const WideBox& box) {
    return {std::min(box.left, box.right), std::min(box.top, box.bottom),
            std::max(box.left, box.right), std::max(box.top, box.bottom)};
}

// The translation from a source DC's surface into a destination DC's.
std::unique_ptr<Xlate> XlateBetween(const DeviceContext& destination, const DeviceContext& source) {
    return SourceXlate(destination, source.Colors(), source.DrawsMonochrome(),
                       source.attributes.backgroundColor);
}

BOOL Stretch(HDC hdc, const WideBox& to, HDC sourceDc, const WideBox& from, DWORD rop) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!UsesSource(static_cast<BYTE>(rop >> 16)))
        return TransferBlock(*dc, dc->ToDevice(to), nullptr, {}, nullptr, rop);
    const auto source = FindDc(sourceDc);
    if (!source)
        return FALSE;
    SURFOBJ* surface = source->Target().surface;
    if (!surface)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const auto xlate = XlateBetween(*dc, *source);
    const BlitSource blitSource{surface, xlate.get()};
    return TransferStretched(*dc, dc->ToDevice(to), blitSource, source->ToDevice(from), rop);
}

}  // namespace

// A negative extent takes the pixels before the position, on both sides alike.
BOOL BitBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) try {
    const WideBox to = Ordered(BlockBox(x, y, width, height));
    const WideBox from = Ordered(BlockBox(sourceX, sourceY, width, height));
    return Stretch(hdc, to, source, from, rop);
}
EXPORT_GUARD(FALSE)

BOOL StretchBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) try {
    return Stretch(hdc, StretchBox(x, y, width, height), source,
                   StretchBox(sourceX, sourceY, sourceWidth, sourceHeight), rop);
}
EXPORT_GUARD(FALSE)

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) try {
    if (UsesSource(static_cast<BYTE>(rop >> 16)))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    return TransferBlock(*dc, dc->ToDevice(BlockBox(x, y, width, height)), nullptr, {}, nullptr,
                         rop);
}
EXPORT_GUARD(FALSE)

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const auto logical = FindGdiObjectOf<const LogicalBrush>(brush);
    if (!rect || !logical)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return TRUE;
    return TransferBlock(*dc, dc->ToDevice(*rect), nullptr, {}, logical.get(), PATCOPY);
}
EXPORT_GUARD(0)

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const auto area = FindGdiObjectOf<Region>(region);
    const auto logical = FindGdiObjectOf<const LogicalBrush>(brush);
    if (!area || !logical)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const DrawingTarget target = dc->Target();
    if (!target.surface)
        return platform::Fail(ERROR_NOT_SUPPORTED);
    const POINT shift = dc->ToDevice(POINT{0, 0});
    const Region device = area->Offset(shift.x, shift.y);
    auto clip = ClipFor(*dc, device.Bounds(), &device);
    const auto realized = RealizeBrush(*dc, *logical);
    if (!clip || !realized)
        return TRUE;
    POINTL brushOrigin = dc->attributes.brushOrigin;
    return CallDdi(target, HOOK_PAINT, INDEX_DrvPaint, EngPaint, target.surface, &*clip,
                   static_cast<BRUSHOBJ*>(realized.get()), &brushOrigin, MixOf(*dc));
}
EXPORT_GUARD(FALSE)
