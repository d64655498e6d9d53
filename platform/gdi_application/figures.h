// The figures of the drawing calls as path segments in FIX device coordinates.
#pragma once

#include <span>

#include "gdi_engine/path.h"

namespace platform::gdi {

POINTFIX ToFix(POINT device);

// The outline of a shape whose pixels fill `box` (right and bottom outside): it runs through
// the centres of the box's edge pixels, moved `inset` FIX units inwards.
RECTFX OutlineOf(const RECTL& box, FIX inset);

// Lines through the points: the first point starts a new figure when `newFigure` is set, else
// a line leads to it from the current point.
void AddPolyline(Path& path, std::span<const POINT> points, bool newFigure);
// Béziers from the current point, three points each (two control points and an end).
void AddBeziers(Path& path, std::span<const POINT> points);
// Closed figures. A rectangle runs counter-clockwise from its bottom right corner, which sets
// the phase of a styled outline.
void AddRectangle(Path& path, const RECTFX& outline);
void AddEllipse(Path& path, const RECTFX& outline);
void AddRoundRect(Path& path, const RECTFX& outline, POINTFIX cornerSize);

}  // namespace platform::gdi
