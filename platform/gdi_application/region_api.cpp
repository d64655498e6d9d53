// Rectangle regions and their combinations: CreateRectRgn, CreateRectRgnIndirect, CombineRgn
// and GetRgnBox.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/gdi_objects.h"
#include "gdi_engine/rect_math.h"

using namespace platform::gdi;

namespace {}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) try {
    const RECTL rect = Ordered(RECTL{left, top, right, bottom});
    return static_cast<HRGN>(AddGdiObject(std::make_shared<Region>(rect)));
}
EXPORT_GUARD(nullptr)

HRGN CreateRectRgnIndirect(const RECT* rect) try {
    if (!rect)
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}
EXPORT_GUARD(nullptr)

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) try {
    const auto target = FindGdiObjectOf<Region>(destination);
    const auto first = FindGdiObjectOf<Region>(source1);
    const auto second = FindGdiObjectOf<Region>(source2);
    if (mode < RGN_AND || mode > RGN_COPY)
        return platform::Fail(ERROR_INVALID_PARAMETER, ERROR);
    if (!target || !first || (mode != RGN_COPY && !second))
        return platform::Fail(ERROR_INVALID_HANDLE, ERROR);
    *target = mode == RGN_COPY ? *first : Region::Combine(*first, *second, mode);
    return target->Complexity();
}
EXPORT_GUARD(ERROR)

int GetRgnBox(HRGN region, LPRECT rect) try {
    const auto found = FindGdiObjectOf<Region>(region);
    if (!found || !rect)
        return platform::Fail(ERROR_INVALID_HANDLE, ERROR);
    *rect = found->Bounds();
    return found->Complexity();
}
EXPORT_GUARD(ERROR)
