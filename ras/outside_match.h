// Colour matching through a plane of the outside table: the grid point at or below the pixel
// and the point one step further on all three axes; cyan moves between them by the red share of
// the step, magenta by the green and yellow by the blue.
#pragma once

#include "cmy.h"
#include "colour_table.h"

// Card printers: each correction truncated toward zero.
Cmy MatchOutside(const ColourTable& table, int plane, BYTE red, BYTE green, BYTE blue);
// Reverse-transfer printers: each correction rounded half away from zero.
Cmy MatchOutsideRounded(const ColourTable& table, int plane, BYTE red, BYTE green, BYTE blue);
