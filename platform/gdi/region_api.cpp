// Rectangle regions and their combinations: CreateRectRgn, CreateRectRgnIndirect, CombineRgn
// and GetRgnBox.
#include "base/win_errors.h"
#include "gdi/gdi_objects.h"
#include "gdi/rect_math.h"

using namespace platform::gdi;

namespace {

// Sets ERROR_INVALID_HANDLE and returns ERROR, so a caller can report a bad handle in one
// statement.
int InvalidHandle() {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    const RECTL rect = Ordered(RECTL{left, top, right, bottom});
    return static_cast<HRGN>(AddGdiObject(std::make_shared<Region>(rect)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    const auto target = FindGdiObjectOf<Region>(destination);
    const auto first = FindGdiObjectOf<Region>(source1);
    const auto second = FindGdiObjectOf<Region>(source2);
    // The mode is checked before the handles, so a bad mode reports ERROR_INVALID_PARAMETER even
    // when the handles are bad too. source2 may be unknown for RGN_COPY. The result is built in
    // full before it is assigned, so the destination may also be a source.
    if (mode < RGN_AND || mode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    if (!target || !first || (mode != RGN_COPY && !second))
        return InvalidHandle();
    *target = mode == RGN_COPY ? *first : Region::Combine(*first, *second, mode);
    return target->Complexity();
}

int GetRgnBox(HRGN region, LPRECT rect) {
    const auto found = FindGdiObjectOf<Region>(region);
    // A null rect is also reported as an invalid handle.
    if (!found || !rect)
        return InvalidHandle();
    *rect = found->Bounds();
    return found->Complexity();
}
