// Paths (PATHOBJ) in device coordinates, FIX 28.4: 16 units per pixel, (0, 0) the centre of
// the top left pixel.
//
// For the application side: Path path; path.MoveTo(p); path.LineTo(p);
// path.BezierTo(c1, c2, end); path.CloseFigure(); ... then hand &path to the Eng* calls.
// A figure begins at MoveTo (a drawing call without one starts at the current point, at
// first (0, 0)); after CloseFigure the current point is the figure's start.
#pragma once

#include <vector>

#include <winddi.h>

namespace platform::gdi {

class Path : public PATHOBJ {
public:
    // One PATHDATA record: a run of lines or of Béziers (three points each) within a figure;
    // a figure's first record starts with the figure's first point.
    struct Record {
        FLONG flags;
        std::vector<POINTFIX> points;
    };

    Path();

    void MoveTo(POINTFIX point);
    void LineTo(POINTFIX point);
    void BezierTo(POINTFIX control1, POINTFIX control2, POINTFIX end);
    void CloseFigure();

    const std::vector<Record>& Records() const { return records_; }
    RECTFX Bounds() const;
    // The pixels that the points reach, widened by `margin` pixels (clamped to the LONG range).
    RECTL PixelReach(LONG margin) const;

    void StartEnumeration() { next_ = 0; }
    bool Enumerate(PATHDATA& data);

private:
    void BeginFigureIfNeeded();
    Record& RecordFor(FLONG kind);
    void Count(const POINTFIX* points, size_t count, FLONG kind);

    std::vector<Record> records_;
    bool figureOpen_ = false;
    POINTFIX figureStart_{0, 0};
    POINTFIX current_{0, 0};
    size_t next_ = 0;
};

}  // namespace platform::gdi
