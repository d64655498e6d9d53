#include "gdi_engine/figure_clip.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::gdi {
namespace {

constexpr double kFlatness = 0.25;  // pixels
constexpr int kMaxSplits = 40;

FlatPoint Midpoint(FlatPoint a, FlatPoint b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

double Distance(FlatPoint a, FlatPoint b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

FlatPoint Thirds(FlatPoint a, FlatPoint b, int parts) {
    return {a.x + (b.x - a.x) * parts / 3, a.y + (b.y - a.y) * parts / 3};
}

bool AllOutside(std::initializer_list<FlatPoint> points, const RECTL& keep) {
    const auto beyond = [&](auto test) { return std::all_of(points.begin(), points.end(), test); };
    return beyond([&](FlatPoint p) { return p.x < keep.left; }) ||
           beyond([&](FlatPoint p) { return p.x > keep.right; }) ||
           beyond([&](FlatPoint p) { return p.y < keep.top; }) ||
           beyond([&](FlatPoint p) { return p.y > keep.bottom; });
}

void Flatten(Polyline& out, FlatPoint p0, FlatPoint p1, FlatPoint p2, FlatPoint p3,
             const RECTL& keep, int depth) {
    const bool flat = Distance(p1, Thirds(p0, p3, 1)) <= kFlatness &&
                      Distance(p2, Thirds(p0, p3, 2)) <= kFlatness;
    if (depth >= kMaxSplits || flat || AllOutside({p0, p1, p2, p3}, keep)) {
        out.push_back(p3);
        return;
    }
    const FlatPoint p01 = Midpoint(p0, p1), p12 = Midpoint(p1, p2), p23 = Midpoint(p2, p3);
    const FlatPoint p012 = Midpoint(p01, p12), p123 = Midpoint(p12, p23);
    const FlatPoint middle = Midpoint(p012, p123);
    Flatten(out, p0, p01, p012, middle, keep, depth + 1);
    Flatten(out, middle, p123, p23, p3, keep, depth + 1);
}

// One edge of the box: which side is inside, and where a segment crosses it.
struct Edge {
    std::function<bool(FlatPoint)> inside;
    std::function<FlatPoint(FlatPoint, FlatPoint)> crossing;
};

std::vector<Edge> EdgesOf(const RECTL& box) {
    const auto atX = [](double x) {
        return [x](FlatPoint a, FlatPoint b) {
            return FlatPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
        };
    };
    const auto atY = [](double y) {
        return [y](FlatPoint a, FlatPoint b) {
            return FlatPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
        };
    };
    const double left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    return {{[=](FlatPoint p) { return p.x >= left; }, atX(left)},
            {[=](FlatPoint p) { return p.x <= right; }, atX(right)},
            {[=](FlatPoint p) { return p.y >= top; }, atY(top)},
            {[=](FlatPoint p) { return p.y <= bottom; }, atY(bottom)}};
}

Polyline ClipToEdge(const Polyline& polygon, const Edge& edge) {
    Polyline out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const FlatPoint from = polygon[i];
        const FlatPoint to = polygon[(i + 1) % polygon.size()];
        const bool fromInside = edge.inside(from), toInside = edge.inside(to);
        if (fromInside)
            out.push_back(from);
        if (fromInside != toInside)
            out.push_back(edge.crossing(from, to));
    }
    return out;
}

// The part [t0, t1] of the segment from a to b inside the box, if any.
bool ClipSegment(FlatPoint a, FlatPoint b, const RECTL& box, double& t0, double& t1) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

FlatPoint At(FlatPoint a, FlatPoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

void AddFlattenedBezier(Polyline& out, FlatPoint p0, FlatPoint p1, FlatPoint p2, FlatPoint p3,
                        const RECTL& keep) {
    Flatten(out, p0, p1, p2, p3, keep, 0);
}

Polyline ClippedPolygon(const Polyline& polygon, const RECTL& box) {
    Polyline clipped = polygon;
    for (const Edge& edge : EdgesOf(box)) {
        if (clipped.empty())
            break;
        clipped = ClipToEdge(clipped, edge);
    }
    return clipped;
}

std::vector<Polyline> ClippedPolyline(const Polyline& polyline, const RECTL& box) {
    std::vector<Polyline> pieces;
    bool joined = false;
    for (size_t i = 0; i + 1 < polyline.size(); ++i) {
        double t0 = 0, t1 = 1;
        if (!ClipSegment(polyline[i], polyline[i + 1], box, t0, t1)) {
            joined = false;
            continue;
        }
        if (!joined || t0 > 0)
            pieces.push_back({At(polyline[i], polyline[i + 1], t0)});
        pieces.back().push_back(At(polyline[i], polyline[i + 1], t1));
        joined = t1 == 1;
    }
    return pieces;
}

}  // namespace platform::gdi
