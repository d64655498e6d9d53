// Saving a surface as a PNG image, for tests, previews and people.
#pragma once

#include <filesystem>

#include "gdi/winddi.h"

namespace platform::gdi {

// 16, 24 and 32 bpp pixels become RGB through the palette (default: PAL_BGR, 5-6-5 for 16
// bpp; give the driver's PAL_RGB palette for a page whose byte 0 is red). 1, 4 and 8 bpp
// pixels become a palette image through an indexed palette, RGB through any other, and grey
// levels without one (0 black, the highest value white). False when the surface has no
// pixels or the file cannot be written.
bool SaveSurfaceAsPng(const SURFOBJ& surface, const std::filesystem::path& file,
                      HPALETTE palette = nullptr);

}  // namespace platform::gdi
