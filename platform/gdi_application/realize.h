// Colours, brushes and pens realised for the surface of a DC, and the translation of source
// pixels into it: what the drawing calls hand to the driver or the engine.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gdi_application/device_context.h"
#include "gdi_engine/brush.h"
#include "gdi_engine/xlate.h"

namespace platform::gdi {

// The surface's pixel value of a colour (the high byte of a COLORREF is ignored).
ULONG ColorValue(const DeviceContext& dc, COLORREF color);
std::unique_ptr<Brush> SolidBrush(const DeviceContext& dc, COLORREF color);
// Null for a hollow brush.
std::unique_ptr<Brush> RealizeBrush(const DeviceContext& dc, const LogicalBrush& brush);
// The DC's binary raster operation for the foreground; the background of hatches keeps its
// pixels with a transparent background mode.
MIX MixOf(const DeviceContext& dc);

// Source pixel values (colours of `source`) to the DC's. A monochrome device bitmap source
// takes the DC's text colour for 0 and background colour for 1; a monochrome destination
// turns `sourceBackground` into white and every other colour into black.
std::unique_ptr<Xlate> SourceXlate(const DeviceContext& dc, const Palette& source,
                                   bool sourceMonochrome, COLORREF sourceBackground);

class RealizedPen {
public:
    LINEATTRS* Attributes();
    BRUSHOBJ* Brush() const { return brush_.get(); }
    // A one-pixel solid line, which DrvLineTo may draw.
    bool IsCosmeticSolid() const;
    // How far the line reaches beyond the path, in pixels.
    LONG Reach() const;
    // PS_INSIDEFRAME: shapes shrink by half the width so that the line stays inside.
    bool InsideFrame() const { return insideFrame_; }
    // The pen that draws the gaps of a styled cosmetic line in the DC's background colour when
    // the background mode is OPAQUE (the same style, starting with a gap); nothing otherwise.
    std::optional<RealizedPen> GapPen(const DeviceContext& dc) const;

private:
    friend std::optional<RealizedPen> RealizePen(const DeviceContext& dc);

    LINEATTRS line_{};
    std::vector<FLOAT_LONG> style_;
    std::unique_ptr<platform::gdi::Brush> brush_;
    bool insideFrame_ = false;
};

// The selected pen; nothing for a PS_NULL pen or a pen whose brush is hollow.
std::optional<RealizedPen> RealizePen(const DeviceContext& dc);

}  // namespace platform::gdi
