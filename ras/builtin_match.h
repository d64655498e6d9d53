// Colour matching through the built-in tables: the pixel's hue, saturation and value, looked up
// in a table and interpolated toward the neighbouring entries, then scaled by the document's
// adjustment percentages.
#pragma once

#include "builtin_colour_tables.h"
#include "cmy.h"
#include "pdev.h"

struct Hsv {
    LONG hue;  // 0-1535, 256 to a sixth of the circle; 255 for black
    LONG saturation;
    LONG value;
};

Hsv RgbToHsv(BYTE red, BYTE green, BYTE blue);

// The entry nearest (hue, saturation, value), with one term per coordinate that lies off the
// grid toward its next grid value; each ink rounded, scaled by its percentage and held within
// 0-255.
Cmy MatchBuiltIn(const Hsv& hsv, const BuiltInEntry* table, const ColourPercentages& adjust);
