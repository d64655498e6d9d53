#include "gdi_application/device_context.h"

#include <windows.h>

#include "base/handle_table.h"
#include "gdi_application/device_caps.h"
#include "gdi_application/realize.h"
#include "gdi_application/stock_objects.h"
#include "gdi_engine/wide_math.h"

namespace platform::gdi {
namespace {

HandleTable<DeviceContext>& Dcs() {
    static HandleTable<DeviceContext> dcs;
    return dcs;
}

template <typename Object>
Selection<Object> StockSelection(HGDIOBJ handle) {
    return {handle, FindGdiObjectOf<Object>(handle)};
}

DcAttributes DefaultAttributes() {
    DcAttributes attributes;
    attributes.pen = StockSelection<const Pen>(GetStockObject(BLACK_PEN));
    attributes.brush = StockSelection<const LogicalBrush>(GetStockObject(WHITE_BRUSH));
    attributes.font = StockSelection<const LOGFONTW>(GetStockObject(SYSTEM_FONT));
    return attributes;
}

}  // namespace

DeviceContext::DeviceContext(std::shared_ptr<PrinterDevice> device)
    : printer(std::move(device)), attributes(DefaultAttributes()) {}

DeviceContext::DeviceContext(const GDIINFO& caps)
    : attributes(DefaultAttributes()), memoryCaps_(caps) {
    attributes.bitmap = StockSelection<Bitmap>(DefaultBitmap());
}

DeviceContext::DeviceContext(DisplayTarget target)
    : display(std::move(target)), attributes(DefaultAttributes()), memoryCaps_(DisplayCaps()) {}

DrawingTarget DeviceContext::Target() const {
    if (display)
        return {&display->surface->surface->object, 0, nullptr};
    if (!printer)
        return {&attributes.bitmap.object->surface->object, 0, nullptr};
    const auto& surface = printer->pdev.surface;
    if (!surface)
        return {};
    return {&surface->object, surface->hooks, printer->driver.get()};
}

const Palette& DeviceContext::Colors() const {
    if (display)
        return display->surface->palette;
    return printer ? *printer->pdev.palette : attributes.bitmap.object->palette;
}

bool DeviceContext::DrawsMonochrome() const {
    return IsMemory() && attributes.bitmap.object->monochrome;
}

DevicePoint DeviceContext::ToDevicePoint(POINT logical) const {
    const WideBox device = ToDeviceBox({logical.x, logical.y, logical.x, logical.y});
    return {device.left, device.top};
}

WideBox DeviceContext::ToDeviceBox(const WideBox& logical) const {
    const POINT origin = display ? display->origin : POINT{};
    const int64_t dx = int64_t{attributes.viewportOrigin.x} - attributes.windowOrigin.x + origin.x;
    const int64_t dy = int64_t{attributes.viewportOrigin.y} - attributes.windowOrigin.y + origin.y;
    return {logical.left + dx, logical.top + dy, logical.right + dx, logical.bottom + dy};
}

POINT DeviceContext::ToDevice(POINT logical) const {
    const DevicePoint device = ToDevicePoint(logical);
    return {ClampToLong(device.x), ClampToLong(device.y)};
}

RECTL DeviceContext::ToDevice(const WideBox& logical) const {
    const WideBox device = ToDeviceBox(logical);
    return {ClampToLong(device.left), ClampToLong(device.top), ClampToLong(device.right),
            ClampToLong(device.bottom)};
}

RECTL DeviceContext::ToDevice(const RECT& logical) const {
    return ToDevice(WideBox{logical.left, logical.top, logical.right, logical.bottom});
}

POINT DeviceContext::ToLogical(POINT device) const {
    const POINT origin = display ? display->origin : POINT{};
    const int64_t dx = int64_t{attributes.windowOrigin.x} - attributes.viewportOrigin.x - origin.x;
    const int64_t dy = int64_t{attributes.windowOrigin.y} - attributes.viewportOrigin.y - origin.y;
    return {ClampToLong(device.x + dx), ClampToLong(device.y + dy)};
}

Region DeviceContext::OnSurface(const Region& region) const {
    return display ? region.Offset(display->origin.x, display->origin.y) : region;
}

Font* DeviceContext::RealizedFont() {
    const auto& selected = attributes.font.object;
    const SIZE resolution{static_cast<LONG>(Caps().ulLogPixelsX),
                          static_cast<LONG>(Caps().ulLogPixelsY)};
    if (!realizedFont_ || selected != realizedFrom_ || resolution.cx != realizedAt_.cx ||
        resolution.cy != realizedAt_.cy) {
        realizedFont_ = Font::Shared(*selected, resolution);
        realizedFrom_ = selected;
        realizedAt_ = resolution;
    }
    return realizedFont_.get();
}

std::shared_ptr<const void> DeviceContext::DrawingOn() const {
    if (printer)
        return printer->pdev.surface;
    return attributes.bitmap.object;
}

Brush* DeviceContext::SelectedBrush() {
    const BrushKey key{attributes.brush.object, DrawingOn(), attributes.textColor,
                       attributes.backgroundColor};
    if (key != realizedBrushKey_) {
        realizedBrush_ = RealizeBrush(*this, *attributes.brush.object);
        realizedBrushKey_ = key;
    }
    return realizedBrush_.get();
}

HDC AddDc(std::shared_ptr<DeviceContext> dc) {
    DeviceContext& added = *dc;
    added.handle = static_cast<HDC>(Dcs().Add(std::move(dc)));
    return added.handle;
}

std::shared_ptr<DeviceContext> FindDc(HDC hdc) {
    auto dc = Dcs().Find(hdc);
    if (!dc)
        SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

void RemoveDc(HDC hdc) {
    Dcs().Remove(hdc);
}

}  // namespace platform::gdi
