// A driver's PDEV as a printer DC sees it: made by DrvEnablePDEV and DrvCompletePDEV, with the
// page surface of DrvEnableSurface (none for an information context), and ended by
// DrvDisableSurface and DrvDisablePDEV.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gdi_application/graphics_driver.h"
#include "gdi_engine/palette.h"
#include "gdi_engine/surface.h"

namespace platform::gdi {

struct Pdev {
    DHPDEV handle = nullptr;
    HDEV device = nullptr;
    GDIINFO gdiInfo{};
    DEVINFO devInfo{};
    std::shared_ptr<const Palette> palette;  // DEVINFO.hpalDefault: every colour goes through it
    std::shared_ptr<Surface> surface;
};

// Nothing (with the last error) when the driver refuses, gives no palette, or gives no page
// surface associated with the device.
std::optional<Pdev> EnablePdev(const GraphicsDriver& driver, DEVMODEW* devmode,
                               const std::u16string& deviceName, HANDLE printer, bool withSurface);
// DrvEnableSurface: false when the driver gives no surface associated with the PDEV's device.
bool EnablePdevSurface(const GraphicsDriver& driver, Pdev& pdev);
// DrvDisableSurface, when the PDEV has a surface.
void DisablePdevSurface(const GraphicsDriver& driver, Pdev& pdev);
// The surface, then the PDEV.
void DisablePdev(const GraphicsDriver& driver, Pdev& pdev);

}  // namespace platform::gdi
