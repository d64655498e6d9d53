// The application's drawing objects (pens, brushes, fonts, bitmaps, regions) and the table of
// their handles. Bitmaps are engine surfaces: an HBITMAP is the surface's handle, so that
// EngLockSurface takes it too.
#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <windows.h>

#include "gdi_engine/palette.h"
#include "gdi_engine/region.h"
#include "gdi_engine/surface.h"

namespace platform::gdi {

struct Bitmap {
    std::shared_ptr<Surface> surface;
    Palette palette;  // the colours of its pixel values
    // A 1 bpp device bitmap: as a source its 0 bits take the destination's text colour and
    // its 1 bits the background colour; as a destination it takes the background colour as
    // white and every other colour as black.
    bool monochrome = false;
    std::optional<BITMAPINFOHEADER> dibHeader;  // a DIB section
    HDC selectedInto = nullptr;
};

struct LogicalBrush {
    LOGBRUSH log;
    std::shared_ptr<const Bitmap> pattern;  // a copy of the pattern brush's bitmap
};

struct Pen {
    DWORD style;  // PS_* style, end cap, join and type bits
    DWORD width;  // device pixels; 0 or 1 for a cosmetic pen
    LogicalBrush brush;
    std::vector<DWORD> userStyle;  // PS_USERSTYLE lengths
    bool extended;                 // made by ExtCreatePen: described by an EXTLOGPEN
};

using GdiObject =
    std::variant<std::shared_ptr<const Pen>, std::shared_ptr<const LogicalBrush>,
                 std::shared_ptr<const LOGFONTW>, std::shared_ptr<Bitmap>, std::shared_ptr<Region>>;

HGDIOBJ AddGdiObject(GdiObject object);
// Enters an object under a handle made elsewhere (a bitmap under its surface's handle).
HGDIOBJ AddGdiObjectAs(HANDLE handle, GdiObject object);
HGDIOBJ AddStockObject(GdiObject object);
std::optional<GdiObject> FindGdiObject(HGDIOBJ handle);
// False for an unknown handle; stock objects stay and answer true.
bool RemoveGdiObject(HGDIOBJ handle);
bool IsStockObject(HGDIOBJ handle);

// The object of one kind behind a handle; null for another kind or an unknown handle.
template <typename Object>
std::shared_ptr<Object> FindGdiObjectOf(HGDIOBJ handle) {
    const auto object = FindGdiObject(handle);
    if (!object)
        return nullptr;
    const auto* found = std::get_if<std::shared_ptr<Object>>(&*object);
    return found ? *found : nullptr;
}

}  // namespace platform::gdi
