// The stock objects: GetStockObject's pens, brushes and fonts, and the 1 x 1 monochrome
// bitmap that a new memory DC holds. Made on first use; DeleteObject leaves them.
#pragma once

#include <windows.h>

namespace platform::gdi {

HBITMAP DefaultBitmap();

}  // namespace platform::gdi
