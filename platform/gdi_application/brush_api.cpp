// Brushes: CreateSolidBrush, CreateHatchBrush, CreatePatternBrush and CreateBrushIndirect.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/logical_brush.h"

using namespace platform::gdi;

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) try {
    if (!brush)
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    auto made = MakeLogicalBrush(*brush);
    if (!made)
        return nullptr;
    return static_cast<HBRUSH>(
        AddGdiObject(std::make_shared<const LogicalBrush>(std::move(*made))));
}
EXPORT_GUARD(nullptr)

HBRUSH CreateSolidBrush(COLORREF color) try {
    const LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}
EXPORT_GUARD(nullptr)

HBRUSH CreateHatchBrush(int hatch, COLORREF color) try {
    const LOGBRUSH brush{BS_HATCHED, color, static_cast<ULONG_PTR>(static_cast<UINT>(hatch))};
    return CreateBrushIndirect(&brush);
}
EXPORT_GUARD(nullptr)

HBRUSH CreatePatternBrush(HBITMAP bitmap) try {
    const LOGBRUSH brush{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
    return CreateBrushIndirect(&brush);
}
EXPORT_GUARD(nullptr)
