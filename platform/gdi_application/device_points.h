// Logical points of a drawing call taken to device points; checks the caller's array.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "gdi_application/device_context.h"

namespace platform::gdi {

// Nothing, with ERROR_INVALID_PARAMETER, for a missing array or fewer than `least` points.
std::optional<std::vector<DevicePoint>> DevicePoints(const DeviceContext& dc, const POINT* points,
                                                     int64_t count, int64_t least);

}  // namespace platform::gdi
