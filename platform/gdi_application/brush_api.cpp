// Brushes: CreateSolidBrush, CreateHatchBrush, CreatePatternBrush and CreateBrushIndirect.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/logical_brush.h"

using namespace platform::gdi;

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush)
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    auto made = MakeLogicalBrush(*brush);
    if (!made)
        return nullptr;
    return static_cast<HBRUSH>(
        AddGdiObject(std::make_shared<const LogicalBrush>(std::move(*made))));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    const LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    const LOGBRUSH brush{BS_HATCHED, color, static_cast<ULONG_PTR>(static_cast<UINT>(hatch))};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    const LOGBRUSH brush{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
    return CreateBrushIndirect(&brush);
}
