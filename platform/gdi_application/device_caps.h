// The capabilities of devices: what GetDeviceCaps answers from a driver's GDIINFO, and the
// capabilities of memory DCs that belong to no printer.
#pragma once

#include <winddi.h>

namespace platform::gdi {

// The screen: a 32-bit display of 1920 x 1080 pixels at the screen resolution (96 dpi unless
// set), the device of CreateCompatibleDC(nullptr) and of windows.
GDIINFO DisplayCaps();
// The screen's LOGPIXELSX and LOGPIXELSY.
SIZE ScreenResolution();

}  // namespace platform::gdi
