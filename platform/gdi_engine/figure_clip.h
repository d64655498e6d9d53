// Figures of straight segments in pixels (doubles, which hold every 64-bit FIX coordinate a
// drawing call makes exactly), clipped to a rectangle: what becomes of figures reaching further
// than an engine path or cairo can hold.
#pragma once

#include <vector>

#include <winddi.h>

namespace platform::gdi {

struct FlatPoint {
    double x;
    double y;
};
using Polyline = std::vector<FlatPoint>;

// Adds the points of a Bézier from `p0` (not added) to `p3`, halved until its control points
// lie within a quarter pixel of the chord; a part whose control points all lie outside `keep`
// is taken as its chord at once.
void AddFlattenedBezier(Polyline& out, FlatPoint p0, FlatPoint p1, FlatPoint p2, FlatPoint p3,
                        const RECTL& keep);

// The closed polygon clipped to the box: its parts outside run along the box's edges
// (Sutherland-Hodgman); empty when nothing of it is inside.
Polyline ClippedPolygon(const Polyline& polygon, const RECTL& box);
// The pieces of the open polyline that lie inside the box (Liang-Barsky, segment by segment;
// pieces that meet are joined).
std::vector<Polyline> ClippedPolyline(const Polyline& polyline, const RECTL& box);

}  // namespace platform::gdi
