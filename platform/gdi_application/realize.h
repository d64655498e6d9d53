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

// What a colour is drawn as: two-colour surfaces treat pen and brush colours apart.
enum class ColorUse { Plain, Pen, Brush };

// The surface's pixel value of a colour (the high byte of a COLORREF is ignored): the nearest
// for indexed surfaces, except that on a 1 bpp DIB a pen or brush colour that is not exactly
// one of its entries takes the index opposite to the background colour's nearest entry, and
// on a monochrome device bitmap a pen is black unless it is white or the background colour.
ULONG ColorValue(const DeviceContext& dc, COLORREF color, ColorUse use = ColorUse::Plain);
std::unique_ptr<Brush> SolidBrush(const DeviceContext& dc, COLORREF color,
                                  ColorUse use = ColorUse::Plain);
// Null for a hollow brush. A pen's brush is realised with ColorUse::Pen.
std::unique_ptr<Brush> RealizeBrush(const DeviceContext& dc, const LogicalBrush& brush,
                                    ColorUse use = ColorUse::Brush);
// The DC's binary raster operation for the foreground; the background of hatches keeps its
// pixels with a transparent background mode.
MIX MixOf(const DeviceContext& dc);

// Source pixel values (colours of `source`) to the DC's. A monochrome device bitmap source
// takes the DC's text colour for 0 and background colour for 1; a monochrome destination
// turns `sourceBackground` into white and every other colour into black, except that a
// two-colour source keeps its pattern (each colour to the nearer of black and white).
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
