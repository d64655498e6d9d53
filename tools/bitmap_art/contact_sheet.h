// A contact sheet of the pictures: each one scaled into a cell, with its id beneath.
#pragma once

#include <string>
#include <vector>

#include <cairo.h>

#include "picture_catalogue.h"

namespace bitmap_art {

struct DrawnPicture {
    Picture picture;
    cairo_surface_t* surface;  // ARGB32, owned by the caller
};

// Writes the sheet as a PNG file; throws std::runtime_error when it cannot be written.
void WriteContactSheet(const std::vector<DrawnPicture>& pictures, const std::string& path);

}  // namespace bitmap_art
