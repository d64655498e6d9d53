// How a side's 8-bit planes turn from the page's orientation into the printer's: one printhead
// line per row. The black extraction and the ordered dither use the same correspondence.
#pragma once

#include "pdev.h"
#include "plane.h"

// Source pixel (r, c) lands on destination row rowStart + rowPerRow r + rowPerColumn c and
// column columnStart + columnPerRow r + columnPerColumn c of a width x height destination.
struct PlaneRotation {
    LONG width;
    LONG height;
    LONG rowStart;
    LONG rowPerRow;
    LONG rowPerColumn;
    LONG columnStart;
    LONG columnPerRow;
    LONG columnPerColumn;

    LONG SourceWidth() const { return rowPerColumn != 0 ? height : width; }
    LONG SourceHeight() const { return rowPerColumn != 0 ? width : height; }
};

// Families 1 to 3 turn a source wider than high a quarter to the right; the reverse-transfer
// family flips a source at least as wide as high upside down and turns a higher one. The
// 180-degree flag turns the result further, except for a wide source of the reverse-transfer
// family.
PlaneRotation RotationOf(SHORT family, bool rotate180, LONG sourceWidth, LONG sourceHeight);
// The rotation of the PDEV's side for a source of the size.
PlaneRotation SideRotation(const PDEV& pdev, LONG sourceWidth, LONG sourceHeight);

// Calls visit(source row, source column, destination row, destination column) for every
// source pixel, row by row.
template <typename Visit>
void ForEachRotatedPixel(const PlaneRotation& rotation, Visit&& visit) {
    const LONG sourceWidth = rotation.SourceWidth();
    const LONG sourceHeight = rotation.SourceHeight();
    for (LONG r = 0; r < sourceHeight; ++r) {
        LONG row = rotation.rowStart + rotation.rowPerRow * r;
        LONG column = rotation.columnStart + rotation.columnPerRow * r;
        for (LONG c = 0; c < sourceWidth; ++c) {
            visit(r, c, row, column);
            row += rotation.rowPerColumn;
            column += rotation.columnPerColumn;
        }
    }
}

// Whether the planes have the rotation's source and destination sizes.
bool FitsRotation(const PlaneRotation& rotation, const Plane& destination, const Plane& source);

// Copies the 8-bit source into the destination turned by the rotation; false (and nothing
// copied) when the planes' sizes do not fit it.
bool RotatePlane(const PlaneRotation& rotation, const Plane& destination, const Plane& source);
