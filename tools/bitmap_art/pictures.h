// Draws each picture of the bitmap module so that it shows what its group holds.
#pragma once

#include <cairo.h>

#include "picture_catalogue.h"

namespace bitmap_art {

// Draws the picture over the whole of the context's surface (picture.width x picture.height).
// 32-bit pictures leave their background transparent.
void DrawPicture(cairo_t* cr, const Picture& picture);

}  // namespace bitmap_art
