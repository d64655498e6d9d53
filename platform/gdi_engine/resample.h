// Resampling a source rectangle onto a destination rectangle of another size for the
// stretching blits: which source pixels each destination pixel stands for, and how they
// combine in each stretching mode.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <winddi.h>

#include "gdi_engine/surface.h"

namespace platform::gdi {

// The source pixels [first, last) behind one destination pixel along one axis.
struct Footprint {
    int64_t first;
    int64_t last;

    bool operator==(const Footprint&) const = default;
};

// One axis of a stretch: the edges as the caller gave them, so that a reversed pair on one
// side only mirrors the image.
struct StretchAxis {
    int64_t destinationFrom;
    int64_t destinationTo;
    int64_t sourceFrom;
    int64_t sourceTo;
};

// Both axes of a stretch.
struct Stretch {
    StretchAxis x;
    StretchAxis y;
};

// Footprints of the destination pixels [visibleFrom, visibleTo): when shrinking, all the
// source pixels a destination pixel covers; when enlarging, the source pixel under its
// centre. They may reach outside the source.
std::vector<Footprint> Footprints(const StretchAxis& axis, LONG visibleFrom, LONG visibleTo);

// Fills `out` (in the destination's format) with the resampled source: out's pixel (at.x + x,
// at.y + y) stands for the footprints xs[x] and ys[y], which must lie inside the source. Rows
// are written top to bottom, each after its source pixels are read. The mode is
// BLACKONWHITE (the footprint's source values ANDed), WHITEONBLACK (ORed), HALFTONE (colours
// averaged and adjusted) or COLORONCOLOR (the footprint's middle pixel); values are translated
// through xlate. HALFTONE needs to know colours: from the engine's XLATEOBJ, or for 16, 24 and 32
// bpp without one from the format; without that it resamples as COLORONCOLOR.
void Resample(const SURFOBJ& source, XLATEOBJ* xlate, ULONG mode, const COLORADJUSTMENT* adjustment,
              const std::vector<Footprint>& xs, const std::vector<Footprint>& ys, SURFOBJ& out,
              POINTL at);

// The part of the destination area whose footprints lie inside a source of `size`: footprints
// move one way as the destination pixels go, so these pixels make one rectangle.
RECTL InsideSource(const Stretch& stretch, const RECTL& area, SIZEL size);

// Writes the resampled source for the destination pixels of `area` (inside the source) into
// `out`, the area's top left pixel at `at`.
void ResampleArea(const SURFOBJ& source, const Stretch& stretch, const RECTL& area, SURFOBJ& out,
                  POINTL at, XLATEOBJ* xlate, ULONG mode, const COLORADJUSTMENT* adjustment);

// A bitmap of `format` holding the resampled source for the destination pixels of `area`
// (inside the source); null when no such bitmap can be made.
std::unique_ptr<Surface> ResampledArea(const SURFOBJ& source, const Stretch& stretch,
                                       const RECTL& area, ULONG format, XLATEOBJ* xlate, ULONG mode,
                                       const COLORADJUSTMENT* adjustment);

}  // namespace platform::gdi
