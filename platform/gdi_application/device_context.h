// Device contexts: a printer DC (drawing on the page surface of a driver's PDEV), an
// information context (a PDEV without a surface), a memory DC (drawing on the bitmap selected
// into it) or a display DC (drawing on a window's surface), with the attributes that SaveDC
// keeps and the table of their handles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gdi_application/gdi_objects.h"
#include "gdi_application/printer_device.h"
#include "gdi_engine/brush.h"
#include "gdi_engine/font.h"
#include "gdi_engine/wide_path.h"

namespace platform::gdi {

template <typename Object>
struct Selection {
    HGDIOBJ handle = nullptr;
    std::shared_ptr<Object> object;
};

struct DcAttributes {
    Selection<const Pen> pen;
    Selection<const LogicalBrush> brush;
    Selection<const LOGFONTW> font;
    Selection<Bitmap> bitmap;  // memory DCs only
    COLORREF textColor = 0x000000;
    COLORREF backgroundColor = 0xFFFFFF;
    int backgroundMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    POINT brushOrigin{};  // device pixels
    POINT currentPosition{};
    POINT viewportOrigin{};
    POINT windowOrigin{};
    COLORADJUSTMENT colorAdjustment{
        sizeof(COLORADJUSTMENT), 0, 0, 10000, 10000, 10000, 0, 10000, 0, 0, 0, 0};
    std::optional<Region> clip;  // device pixels; none: the whole surface
};

// A box with the 64-bit edges that a position plus an extent, or a logical coordinate plus
// the origins, gives.
struct WideBox {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

// A point with 64-bit coordinates, which a logical point plus the origins always fits.
struct DevicePoint {
    int64_t x;
    int64_t y;
};

// Where drawing goes: the surface, the calls it hooks and the driver that hooks them.
struct DrawingTarget {
    SURFOBJ* surface = nullptr;  // null: nothing to draw on (an information context)
    FLONG hooks = 0;
    const GraphicsDriver* driver = nullptr;
};

// Where a display DC draws: the surface of a top-level window, the DC's origin on it and the
// part of it the DC may reach (surface pixels; none: the whole surface).
struct DisplayTarget {
    std::shared_ptr<Bitmap> surface;
    POINT origin{};
    std::optional<Region> visible;
};

class DeviceContext {
public:
    // A printer DC or information context of the device.
    explicit DeviceContext(std::shared_ptr<PrinterDevice> device);
    // A memory DC with the capabilities of the device it is compatible with.
    explicit DeviceContext(const GDIINFO& caps);
    // A display DC with the screen's capabilities.
    explicit DeviceContext(DisplayTarget target);

    HDC handle = nullptr;
    std::shared_ptr<PrinterDevice> printer;  // printer DCs and information contexts
    std::optional<DisplayTarget> display;    // display DCs
    DcAttributes attributes;
    std::vector<DcAttributes> savedAttributes;
    std::optional<WidePath> path;  // between BeginPath and the call that uses the path
    bool pathEnded = false;

    bool IsMemory() const { return !printer && !display; }
    bool IsPrinter() const { return printer != nullptr; }
    const GDIINFO& Caps() const { return printer ? printer->pdev.gdiInfo : memoryCaps_; }
    DrawingTarget Target() const;
    // The colours of the surface's pixel values.
    const Palette& Colors() const;
    // True when the surface is a monochrome device bitmap (Bitmap::monochrome).
    bool DrawsMonochrome() const;
    // Device pixels of logical units (a display DC's origin added, so that they are the
    // surface's pixels), in 64 bits or clamped to the LONG range.
    DevicePoint ToDevicePoint(POINT logical) const;
    WideBox ToDeviceBox(const WideBox& logical) const;
    POINT ToDevice(POINT logical) const;
    RECTL ToDevice(const WideBox& logical) const;
    RECTL ToDevice(const RECT& logical) const;
    POINT ToLogical(POINT device) const;
    // A region the application gives in the DC's own device coordinates, on the surface.
    Region OnSurface(const Region& region) const;
    // The selected font realised for the device; null when it cannot be realised.
    Font* RealizedFont();
    // The selected brush realised for the surface, made again only when the selection, the
    // surface or the colours it takes change; null for a hollow brush.
    Brush* SelectedBrush();

private:
    // What a realised brush depends on. The key holds the objects themselves, so that a new
    // page or bitmap can never come back at the address of one that is gone.
    struct BrushKey {
        std::shared_ptr<const LogicalBrush> brush;
        std::shared_ptr<const void> drawingOn;  // the page surface or the selected bitmap
        COLORREF text = 0;
        COLORREF background = 0;
        bool operator==(const BrushKey&) const = default;
    };
    std::shared_ptr<const void> DrawingOn() const;

    GDIINFO memoryCaps_{};
    std::shared_ptr<const LOGFONTW> realizedFrom_;
    SIZE realizedAt_{};
    std::shared_ptr<Font> realizedFont_;
    BrushKey realizedBrushKey_;
    std::unique_ptr<Brush> realizedBrush_;
};

HDC AddDc(std::shared_ptr<DeviceContext> dc);
// Null, with ERROR_INVALID_HANDLE, for an unknown handle.
std::shared_ptr<DeviceContext> FindDc(HDC hdc);
void RemoveDc(HDC hdc);

}  // namespace platform::gdi
