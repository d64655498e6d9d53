#include "gdi_engine/wide_path.h"

#include <cmath>

#include "gdi_engine/figure_clip.h"
#include "gdi_engine/wide_math.h"

namespace platform::gdi {
namespace {

constexpr double kPixel = 16;

bool Within(WidePoint point, const RECTL& keep) {
    return point.x >= int64_t{keep.left} * 16 && point.x <= int64_t{keep.right} * 16 &&
           point.y >= int64_t{keep.top} * 16 && point.y <= int64_t{keep.bottom} * 16;
}

bool FigureWithin(const WidePath::Figure& figure, const RECTL& keep) {
    if (!Within(figure.start, keep))
        return false;
    for (const WidePath::Segment& segment : figure.segments) {
        if (!Within(segment.end, keep) || (segment.bezier && (!Within(segment.control1, keep) ||
                                                              !Within(segment.control2, keep))))
            return false;
    }
    return true;
}

POINTFIX Fix(WidePoint point) {
    return {static_cast<FIX>(point.x), static_cast<FIX>(point.y)};
}

POINTFIX Fix(FlatPoint point) {
    return {static_cast<FIX>(std::lround(point.x * kPixel)),
            static_cast<FIX>(std::lround(point.y * kPixel))};
}

FlatPoint Pixels(WidePoint point) {
    return {point.x / kPixel, point.y / kPixel};
}

void AddAsItIs(Path& path, const WidePath::Figure& figure) {
    path.MoveTo(Fix(figure.start));
    for (const WidePath::Segment& segment : figure.segments) {
        if (segment.bezier) {
            path.BezierTo(Fix(segment.control1), Fix(segment.control2), Fix(segment.end));
        } else {
            path.LineTo(Fix(segment.end));
        }
    }
    if (figure.closed)
        path.CloseFigure();
}

Polyline Flattened(const WidePath::Figure& figure, const RECTL& keep) {
    Polyline points{Pixels(figure.start)};
    for (const WidePath::Segment& segment : figure.segments) {
        if (segment.bezier) {
            AddFlattenedBezier(points, points.back(), Pixels(segment.control1),
                               Pixels(segment.control2), Pixels(segment.end), keep);
        } else {
            points.push_back(Pixels(segment.end));
        }
    }
    return points;
}

void AddPolyline(Path& path, const Polyline& points, bool closed) {
    if (points.size() < 2)
        return;
    path.MoveTo(Fix(points.front()));
    for (size_t i = 1; i < points.size(); ++i)
        path.LineTo(Fix(points[i]));
    if (closed)
        path.CloseFigure();
}

void AddClipped(Path& path, const WidePath::Figure& figure, const RECTL& keep, bool filling) {
    const Polyline points = Flattened(figure, keep);
    if (figure.closed || filling) {
        AddPolyline(path, ClippedPolygon(points, keep), figure.closed);
        return;
    }
    for (const Polyline& piece : ClippedPolyline(points, keep))
        AddPolyline(path, piece, false);
}

}  // namespace

RECTL PathKeep(const RECTL& area) {
    return {ClampToLong(int64_t{area.left} - kPathReach),
            ClampToLong(int64_t{area.top} - kPathReach),
            ClampToLong(int64_t{area.right} + kPathReach),
            ClampToLong(int64_t{area.bottom} + kPathReach)};
}

void WidePath::MoveTo(WidePoint point) {
    if (open_ && figures_.back().segments.empty())
        figures_.pop_back();
    figures_.push_back({point, {}, false});
    open_ = true;
    current_ = point;
}

void WidePath::LineTo(WidePoint point) {
    OpenFigure().segments.push_back({false, {}, {}, point});
    current_ = point;
}

void WidePath::BezierTo(WidePoint control1, WidePoint control2, WidePoint end) {
    OpenFigure().segments.push_back({true, control1, control2, end});
    current_ = end;
}

void WidePath::CloseFigure() {
    if (!open_)
        return;
    current_ = figures_.back().start;
    if (figures_.back().segments.empty()) {
        figures_.pop_back();
    } else {
        figures_.back().closed = true;
    }
    open_ = false;
}

WidePath::Figure& WidePath::OpenFigure() {
    if (!open_)
        MoveTo(current_);
    return figures_.back();
}

Path EnginePath(const WidePath& wide, const RECTL& area, bool filling) {
    const RECTL keep = PathKeep(area);
    Path path;
    for (const WidePath::Figure& figure : wide.Figures()) {
        if (FigureWithin(figure, keep)) {
            AddAsItIs(path, figure);
        } else {
            AddClipped(path, figure, keep, filling);
        }
    }
    return path;
}

WidePath WidePathOf(const Path& path) {
    WidePath wide;
    const auto widened = [](POINTFIX point) { return WidePoint{point.x, point.y}; };
    for (const Path::Record& record : path.Records()) {
        size_t i = 0;
        if (record.flags & PD_BEGINSUBPATH)
            wide.MoveTo(widened(record.points[i++]));
        if (record.flags & PD_BEZIERS) {
            for (; i + 2 < record.points.size(); i += 3) {
                wide.BezierTo(widened(record.points[i]), widened(record.points[i + 1]),
                              widened(record.points[i + 2]));
            }
        } else {
            for (; i < record.points.size(); ++i)
                wide.LineTo(widened(record.points[i]));
        }
        if (record.flags & PD_CLOSEFIGURE)
            wide.CloseFigure();
    }
    return wide;
}

}  // namespace platform::gdi
