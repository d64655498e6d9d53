// Brushes as the application describes them (LOGBRUSH), checked and with their own copy of a
// pattern bitmap, for CreateBrushIndirect and the other brush calls and for ExtCreatePen.
#pragma once

#include <optional>

#include "gdi_application/gdi_objects.h"

namespace platform::gdi {

// Nothing, with the last error, for an unknown style or hatch, a missing pattern bitmap, or a
// DIB pattern (not supported).
std::optional<LogicalBrush> MakeLogicalBrush(const LOGBRUSH& log);

}  // namespace platform::gdi
