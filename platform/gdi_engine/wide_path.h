// Paths with 64-bit FIX coordinates (16 units a pixel), as the application side's drawing calls
// build them from 64-bit device coordinates, and their engine paths. An engine path (LONG FIX
// coordinates) and cairo (24.8 fixed point) cannot hold every such point: a figure reaching
// further than kPathReach pixels around what may be drawn is flattened and clipped to there.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi_engine/path.h"

namespace platform::gdi {

constexpr LONG kPathReach = 1 << 21;

struct WidePoint {
    int64_t x;
    int64_t y;
};

// Figures as Path builds them: MoveTo starts one (a figure without segments gives way to the
// next), LineTo and BezierTo extend the open one or start one at the current point, and
// CloseFigure closes it and goes back to its start.
class WidePath {
public:
    struct Segment {
        bool bezier;
        WidePoint control1;
        WidePoint control2;
        WidePoint end;
    };
    struct Figure {
        WidePoint start;
        std::vector<Segment> segments;
        bool closed = false;
    };

    void MoveTo(WidePoint point);
    void LineTo(WidePoint point);
    void BezierTo(WidePoint control1, WidePoint control2, WidePoint end);
    void CloseFigure();

    const std::vector<Figure>& Figures() const { return figures_; }

private:
    Figure& OpenFigure();

    std::vector<Figure> figures_;
    bool open_ = false;
    WidePoint current_{0, 0};
};

// The pixels within kPathReach of `area` (edges beyond the LONG range stop at its ends).
RECTL PathKeep(const RECTL& area);
// The engine path of `wide` for drawing on `area` (pixels). Figures within kPathReach pixels of
// it come over point for point; the others are flattened and clipped there: closed ones (all
// ones when `filling`) as polygons whose parts outside run along the clip's edges, open ones as
// the pieces inside.
Path EnginePath(const WidePath& wide, const RECTL& area, bool filling);
// The wide path of an engine path.
WidePath WidePathOf(const Path& path);

}  // namespace platform::gdi
