// The colour model behind the driver's colour-match tables (docs/colour-and-black.md): each ink
// is its channel's complement raised to a gamma and scaled to the ink's maximum, so every table
// is smooth and gives no less ink for a darker channel.
#pragma once

#include <span>
#include <string_view>

namespace colour_tables {

struct Ink {
    int cyan;
    int magenta;
    int yellow;
};

enum class BuiltInTable { General, EList };

// The ink of a built-in table at hue 0-1535 (256 to a sixth of the circle, 0 red), saturation
// and value 0-255. Black gives cyan 202, magenta 233, yellow 255 in both tables.
Ink BuiltInInk(BuiltInTable table, int hue, int saturation, int value);

// An outside table file: its name and the maxima of its inks.
struct OutsideFile {
    std::string_view name;
    Ink maxima;
    bool withPlane4;  // the files for the alternative film carry plane 4
};

std::span<const OutsideFile> OutsideFiles();

// The ink of plane 0-4 of the file at red, green and blue 0-256 (256, the grid's last point,
// counts as 255).
Ink OutsideInk(const OutsideFile& file, int plane, int red, int green, int blue);

}  // namespace colour_tables
