#include "gdi_engine/cosmetic_line.h"

#include <cstdlib>
#include <vector>

#include "gdi_engine/dash_pattern.h"
#include "gdi_engine/wide_math.h"

namespace platform::gdi {
namespace {

constexpr FIX kFlatness = 4;  // a quarter pixel
constexpr int kMaxSplits = 10;

struct Figure {
    std::vector<POINTFIX> points;
    bool closed = false;
};

POINTFIX Midpoint(POINTFIX a, POINTFIX b) {
    return {static_cast<FIX>((int64_t{a.x} + b.x) / 2), static_cast<FIX>((int64_t{a.y} + b.y) / 2)};
}

int64_t Distance(POINTFIX a, POINTFIX b) {
    return std::max(std::abs(int64_t{a.x} - b.x), std::abs(int64_t{a.y} - b.y));
}

// The point `parts` thirds of the way from a to b.
POINTFIX Thirds(POINTFIX a, POINTFIX b, int parts) {
    return {static_cast<FIX>(a.x + (int64_t{b.x} - a.x) * parts / 3),
            static_cast<FIX>(a.y + (int64_t{b.y} - a.y) * parts / 3)};
}

// Splits the curve in halves until its control points lie close to the chord.
void Flatten(POINTFIX p0, POINTFIX p1, POINTFIX p2, POINTFIX p3, int depth,
             std::vector<POINTFIX>& out) {
    if (depth >= kMaxSplits || (Distance(p1, Thirds(p0, p3, 1)) <= kFlatness &&
                                Distance(p2, Thirds(p0, p3, 2)) <= kFlatness)) {
        out.push_back(p3);
        return;
    }
    const POINTFIX p01 = Midpoint(p0, p1), p12 = Midpoint(p1, p2), p23 = Midpoint(p2, p3);
    const POINTFIX p012 = Midpoint(p01, p12), p123 = Midpoint(p12, p23);
    const POINTFIX middle = Midpoint(p012, p123);
    Flatten(p0, p01, p012, middle, depth + 1, out);
    Flatten(middle, p123, p23, p3, depth + 1, out);
}

std::vector<Figure> FlatFigures(const Path& path) {
    std::vector<Figure> figures;
    for (const Path::Record& record : path.Records()) {
        size_t i = 0;
        if (record.flags & PD_BEGINSUBPATH)
            figures.push_back({{record.points[i++]}, false});
        Figure& figure = figures.back();
        if (record.flags & PD_BEZIERS) {
            for (; i + 2 < record.points.size(); i += 3) {
                Flatten(figure.points.back(), record.points[i], record.points[i + 1],
                        record.points[i + 2], 0, figure.points);
            }
        } else {
            figure.points.insert(figure.points.end(), record.points.begin() + i,
                                 record.points.end());
        }
        if (record.flags & PD_CLOSEFIGURE)
            figure.closed = true;
    }
    return figures;
}

POINTL PixelOf(POINTFIX point) {
    return {static_cast<LONG>((int64_t{point.x} + 8) >> 4),
            static_cast<LONG>((int64_t{point.y} + 8) >> 4)};
}

// Which pixels of a figure a style lights: LA_ALTERNATE every other one; else the lengths
// alternate between dashes and gaps (gaps first with LA_STARTGAP), repeated without end, so an
// odd number of lengths swaps dashes and gaps on every repetition.
class LineStyle {
public:
    explicit LineStyle(const LINEATTRS* line) {
        if (!line)
            return;
        alternate_ = line->fl & LA_ALTERNATE;
        if (line->cstyle && line->pstyle) {
            for (ULONG i = 0; i < line->cstyle; ++i)
                lengths_.push_back(std::max(0, line->pstyle[i].l));
            PairUp(lengths_);
            for (LONG length : lengths_)
                total_ += length;
        }
        startsWithGap_ = (line->fl & LA_STARTGAP) && (alternate_ || total_ > 0);
    }

    // Whether the pixel `step` pixels after the current position is on.
    bool IsOn(int64_t step) const { return IsDash(position_ + step) != startsWithGap_; }
    void Advance(int64_t steps) { position_ += steps; }

private:
    bool IsDash(int64_t at) const {
        if (alternate_)
            return at % 2 == 0;
        if (total_ <= 0)
            return true;
        int64_t within = at % total_;
        for (size_t i = 0; i < lengths_.size(); ++i) {
            if (within < lengths_[i])
                return i % 2 == 0;
            within -= lengths_[i];
        }
        return true;
    }

    bool alternate_ = false;
    bool startsWithGap_ = false;
    std::vector<LONG> lengths_;
    int64_t total_ = 0;
    int64_t position_ = 0;
};

// One segment stepped along its longer (major) axis: step i lights the pixel i steps along the
// major axis from the start, the minor coordinate moved by i * minorDelta / steps rounded to the
// nearest pixel. An exact half moves it only for x-major lines going up and y-major lines going
// left.
class Stepping {
public:
    Stepping(POINTL from, POINTL to) {
        const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
        xMajor_ = std::abs(dx) >= std::abs(dy);
        const int64_t majorDelta = xMajor_ ? dx : dy, minorDelta = xMajor_ ? dy : dx;
        major_ = {xMajor_ ? from.x : from.y, majorDelta < 0 ? -1 : 1};
        minor_ = {xMajor_ ? from.y : from.x, minorDelta < 0 ? -1 : 1};
        steps_ = std::abs(majorDelta);
        minorDelta_ = std::abs(minorDelta);
        stepsOnHalf_ = minorDelta < 0;
    }

    int64_t Steps() const { return steps_; }
    POINTL PixelAt(int64_t i) const {
        const auto major = static_cast<LONG>(major_.start + major_.sign * i);
        const auto minor = static_cast<LONG>(minor_.start + minor_.sign * MinorOffset(i));
        return xMajor_ ? POINTL{major, minor} : POINTL{minor, major};
    }

    // The steps [first, last) whose pixels lie inside `area`.
    std::pair<int64_t, int64_t> StepsInside(const RECTL& area) const {
        const auto [majorLow, majorHigh] = AxisOf(area, xMajor_);
        const auto [minorLow, minorHigh] = AxisOf(area, !xMajor_);
        const auto [majorFirst, majorLast] = OffsetsInside(major_, majorLow, majorHigh);
        const auto [offsetFirst, offsetLast] = OffsetsInside(minor_, minorLow, minorHigh);
        const int64_t first = std::max({int64_t{0}, majorFirst, FirstStepReaching(offsetFirst)});
        const int64_t last = std::min({steps_, majorLast, FirstStepReaching(offsetLast)});
        return {first, std::max(first, last)};
    }

private:
    struct Axis {
        int64_t start;
        int64_t sign;
    };

    static std::pair<int64_t, int64_t> AxisOf(const RECTL& area, bool x) {
        return x ? std::pair<int64_t, int64_t>{area.left, area.right}
                 : std::pair<int64_t, int64_t>{area.top, area.bottom};
    }

    // The offsets [first, last) along the axis whose coordinates lie in [low, high).
    static std::pair<int64_t, int64_t> OffsetsInside(const Axis& axis, int64_t low, int64_t high) {
        if (axis.sign > 0)
            return {low - axis.start, high - axis.start};
        return {axis.start - high + 1, axis.start - low + 1};
    }

    int64_t MinorOffset(int64_t i) const {
        if (steps_ == 0)
            return 0;
        const Int128 twice = Int128{2} * i * minorDelta_ + steps_ - (stepsOnHalf_ ? 0 : 1);
        return static_cast<int64_t>(twice / (Int128{2} * steps_));
    }

    // The first step (0 to steps) whose minor offset is at least `offset`.
    int64_t FirstStepReaching(int64_t offset) const {
        int64_t low = 0, high = steps_;
        while (low < high) {
            const int64_t middle = low + (high - low) / 2;
            if (MinorOffset(middle) >= offset) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    }

    bool xMajor_ = true;
    Axis major_{};
    Axis minor_{};
    int64_t steps_ = 0;
    int64_t minorDelta_ = 0;
    bool stepsOnHalf_ = false;
};

// Only the steps inside the mask are taken, so a line of any length costs what it shows.
void CoverLine(CoverageMask& mask, POINTL from, POINTL to, LineStyle& style) {
    const Stepping line(from, to);
    const auto [first, last] = line.StepsInside(mask.bounds);
    for (int64_t i = first; i < last; ++i) {
        if (style.IsOn(i)) {
            const POINTL pixel = line.PixelAt(i);
            mask.Cover(pixel.x, pixel.y);
        }
    }
    style.Advance(line.Steps());
}

}  // namespace

void CoverCosmeticPath(CoverageMask& mask, const Path& path, const LINEATTRS* line) {
    for (Figure& figure : FlatFigures(path)) {
        if (figure.closed)
            figure.points.push_back(figure.points.front());
        LineStyle style(line);
        for (size_t i = 0; i + 1 < figure.points.size(); ++i) {
            CoverLine(mask, PixelOf(figure.points[i]), PixelOf(figure.points[i + 1]), style);
        }
    }
}

void CoverCosmeticLine(CoverageMask& mask, POINTL from, POINTL to) {
    LineStyle solid(nullptr);
    CoverLine(mask, from, to, solid);
}

}  // namespace platform::gdi
