// The capabilities of devices: what GetDeviceCaps answers from a driver's GDIINFO, and the
// capabilities of memory DCs that belong to no printer.
#pragma once

#include <winddi.h>

namespace platform::gdi {

// A 96-dpi 32-bit display of 1920 x 1080 pixels: the device of CreateCompatibleDC(nullptr).
GDIINFO DisplayCaps();

}  // namespace platform::gdi
