#include "gdi_application/graphics_driver.h"

#include <platform_extensions.h>

#include "gdi_application/driver_errors.h"

namespace platform::gdi {

std::shared_ptr<GraphicsDriver> GraphicsDriver::Load(const std::u16string& path) {
    std::shared_ptr<GraphicsDriver> driver(new GraphicsDriver(path));
    if (!driver->module_.Handle())
        return nullptr;
    const auto enable = driver->module_.Export<PFN_DrvEnableDriver>("DrvEnableDriver");
    if (!enable)
        return platform::Fail(ERROR_PROC_NOT_FOUND, nullptr);
    DRVENABLEDATA data{};
    SetLastError(ERROR_SUCCESS);
    if (!enable(kEngineVersion, sizeof(data), &data)) {
        KeepDriverErrorOr(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    for (ULONG i = 0; data.pdrvfn && i < data.c; ++i) {
        if (data.pdrvfn[i].iFunc < driver->functions_.size())
            driver->functions_[data.pdrvfn[i].iFunc] = data.pdrvfn[i].pfn;
    }
    return driver;
}

GraphicsDriver::~GraphicsDriver() {
    if (const auto disable = Find<PFN_DrvDisableDriver>(INDEX_DrvDisableDriver))
        disable();
}

}  // namespace platform::gdi
