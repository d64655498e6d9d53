// Which colour match a side's pixels take, chosen once per side from the printer, the
// colour-match mode (`colourCorrection`), the document's film and table, and whether the
// colour-correction areas are on. Pixels that the K decision made full K take none.
#pragma once

#include "builtin_colour_tables.h"
#include "cmy.h"
#include "colour_table.h"
#include "pdev.h"

enum class MatchPath {
    Complement,  // no colour matching
    BuiltIn,     // the built-in table of the printer
    Plane,       // one plane of the outside table
    Areas,       // the plane of the colour-correction area that holds the pixel
};

struct SideColourMatch {
    MatchPath path;
    int plane;                         // Plane
    const BuiltInEntry* builtInTable;  // BuiltIn
    const ColourTable* table;          // Plane, Areas
    bool rounded;                      // the reverse-transfer family's interpolation
    DWORD filmManufacturer;
    ColourPercentages adjust;
};

// Card printers that colour-match (family-1 model 1 and the colour-matched family-3 models)
// with mode 3 or 5-8: the built-in tables for mode 3 unless the film is the alternative one;
// otherwise the areas when they are on, else plane 4 (mode 3) or plane mode - 5. The
// reverse-transfer family with mode 1-4: the areas when they are on, else plane mode - 1. A
// plane the document's table does not have (or a document without a table) keeps the
// complement.
SideColourMatch ColourMatchOf(const PDEV& pdev);

// The pixel's ink, 8 bits each (card printers keep the upper 6 bits); `areaChoice` is
// InColourArea's answer for the pixel on the Areas path. Inside an area of choice a the pixel
// takes plane a - 1, or plane 4 for choice 0 with the alternative film; outside every area, or
// with a choice whose plane does not exist, the complement.
Cmy MatchColour(const SideColourMatch& match, BYTE red, BYTE green, BYTE blue, LONG areaChoice);
