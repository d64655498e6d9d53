// The figures of the drawing calls as path segments in 64-bit FIX device coordinates.
#pragma once

#include <span>

#include "gdi_application/device_context.h"
#include "gdi_engine/wide_path.h"

namespace platform::gdi {

// A rectangle of FIX coordinates.
struct FixBox {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

WidePoint ToFix(DevicePoint device);

// The outline of a shape whose pixels fill `box` (device pixels, right and bottom outside): it
// runs through the centres of the box's edge pixels, moved `inset` FIX units inwards.
FixBox OutlineOf(const WideBox& box, int64_t inset);

// Lines through the points: the first point starts a new figure when `newFigure` is set, else
// a line leads to it from the current point.
void AddPolyline(WidePath& path, std::span<const DevicePoint> points, bool newFigure);
// Béziers from the current point, three points each (two control points and an end).
void AddBeziers(WidePath& path, std::span<const DevicePoint> points);
// Closed figures. A rectangle runs counter-clockwise from its bottom right corner, which sets
// the phase of a styled outline.
void AddRectangle(WidePath& path, const FixBox& outline);
void AddEllipse(WidePath& path, const FixBox& outline);
void AddRoundRect(WidePath& path, const FixBox& outline, WidePoint cornerSize);

}  // namespace platform::gdi
