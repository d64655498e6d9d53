// Display DCs, for the window system: a DC that draws on a window's surface.
#pragma once

#include "gdi_application/device_context.h"

namespace platform::gdi {

HDC CreateDisplayDc(DisplayTarget target);
// Ends a display DC; false for any other handle.
bool DeleteDisplayDc(HDC hdc);

}  // namespace platform::gdi
