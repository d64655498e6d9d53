#include "gdi_application/device_points.h"

#include <platform_extensions.h>
#include <windows.h>

namespace platform::gdi {

std::optional<std::vector<DevicePoint>> DevicePoints(const DeviceContext& dc, const POINT* points,
                                                     int64_t count, int64_t least) {
    if (!points || count < least)
        return Fail(ERROR_INVALID_PARAMETER, std::nullopt);
    std::vector<DevicePoint> device;
    device.reserve(static_cast<size_t>(count));
    for (const POINT& p : std::span(points, static_cast<size_t>(count)))
        device.push_back(dc.ToDevicePoint(p));
    return device;
}

}  // namespace platform::gdi
