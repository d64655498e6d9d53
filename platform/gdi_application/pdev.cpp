#include "gdi_application/pdev.h"

#include <platform_extensions.h>

#include "gdi_application/driver_errors.h"
#include "gdi_engine/device_handles.h"

namespace platform::gdi {

std::optional<Pdev> EnablePdev(const GraphicsDriver& driver, DEVMODEW* devmode,
                               const std::u16string& deviceName, HANDLE printer, bool withSurface) {
    const auto enable = driver.Find<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV);
    const auto complete = driver.Find<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV);
    if (!enable || !complete)
        return platform::Fail(ERROR_PROC_NOT_FOUND, std::nullopt);
    Pdev pdev;
    pdev.device = RegisterDevice(nullptr);
    HSURF patterns[HS_DDI_MAX]{};
    std::u16string name = deviceName;
    SetLastError(ERROR_SUCCESS);
    pdev.handle = enable(devmode, nullptr, HS_DDI_MAX, patterns, sizeof(GDIINFO),
                         reinterpret_cast<ULONG*>(&pdev.gdiInfo), sizeof(DEVINFO), &pdev.devInfo,
                         pdev.device, name.data(), printer);
    if (!pdev.handle) {
        UnregisterDevice(pdev.device);
        KeepDriverErrorOr(ERROR_GEN_FAILURE);
        return std::nullopt;
    }
    AttachDevicePdev(pdev.device, pdev.handle);
    complete(pdev.handle, pdev.device);
    pdev.palette = FindPalette(pdev.devInfo.hpalDefault);
    if (!pdev.palette || (withSurface && !EnablePdevSurface(driver, pdev))) {
        DisablePdev(driver, pdev);
        SetLastError(ERROR_GEN_FAILURE);
        return std::nullopt;
    }
    return pdev;
}

bool EnablePdevSurface(const GraphicsDriver& driver, Pdev& pdev) {
    const auto enable = driver.Find<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface);
    if (!enable)
        return false;
    pdev.surface = FindSurface(enable(pdev.handle));
    return pdev.surface && pdev.surface->object.hdev == pdev.device;
}

void DisablePdevSurface(const GraphicsDriver& driver, Pdev& pdev) {
    if (!pdev.surface)
        return;
    if (const auto disable = driver.Find<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface))
        disable(pdev.handle);
    pdev.surface.reset();
}

void DisablePdev(const GraphicsDriver& driver, Pdev& pdev) {
    DisablePdevSurface(driver, pdev);
    if (const auto disable = driver.Find<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV))
        disable(pdev.handle);
    UnregisterDevice(pdev.device);
}

}  // namespace platform::gdi
