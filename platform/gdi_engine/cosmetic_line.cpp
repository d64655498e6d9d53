#include "gdi_engine/cosmetic_line.h"

#include <cstdlib>
#include <vector>

namespace platform::gdi {
namespace {

constexpr FIX kFlatness = 4;  // a quarter pixel
constexpr int kMaxSplits = 10;

struct Figure {
    std::vector<POINTFIX> points;
    bool closed = false;
};

POINTFIX Midpoint(POINTFIX a, POINTFIX b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

FIX Distance(POINTFIX a, POINTFIX b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// Splits the curve in halves until its control points lie close to the chord.
void Flatten(POINTFIX p0, POINTFIX p1, POINTFIX p2, POINTFIX p3, int depth,
             std::vector<POINTFIX>& out) {
    const POINTFIX third = {p0.x + (p3.x - p0.x) / 3, p0.y + (p3.y - p0.y) / 3};
    const POINTFIX twoThirds = {p0.x + 2 * (p3.x - p0.x) / 3, p0.y + 2 * (p3.y - p0.y) / 3};
    if (depth >= kMaxSplits ||
        (Distance(p1, third) <= kFlatness && Distance(p2, twoThirds) <= kFlatness)) {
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
    return {(point.x + 8) >> 4, (point.y + 8) >> 4};
}

class LineStyle {
public:
    explicit LineStyle(const LINEATTRS* line) {
        if (!line)
            return;
        alternate_ = line->fl & LA_ALTERNATE;
        if (line->cstyle && line->pstyle) {
            for (ULONG i = 0; i < line->cstyle; ++i)
                lengths_.push_back(std::max(0, line->pstyle[i].l));
            for (LONG length : lengths_)
                total_ += length;
            if (line->fl & LA_STARTGAP)
                position_ = lengths_.front();
        }
    }

    bool NextPixelIsOn() {
        const LONG at = position_++;
        if (alternate_)
            return at % 2 == 0;
        if (total_ <= 0)
            return true;
        LONG within = at % total_;
        for (size_t i = 0; i < lengths_.size(); ++i) {
            if (within < lengths_[i])
                return i % 2 == 0;
            within -= lengths_[i];
        }
        return true;
    }

private:
    bool alternate_ = false;
    std::vector<LONG> lengths_;
    LONG total_ = 0;
    LONG position_ = 0;
};

LONG Rounded(LONG step, LONG delta, LONG steps) {
    const int64_t magnitude =
        (2 * static_cast<int64_t>(step) * std::abs(delta) + steps) / (2 * steps);
    return static_cast<LONG>(delta < 0 ? -magnitude : magnitude);
}

void CoverLine(CoverageMask& mask, POINTL from, POINTL to, LineStyle& style) {
    const LONG dx = to.x - from.x, dy = to.y - from.y;
    const LONG steps = std::max(std::abs(dx), std::abs(dy));
    for (LONG i = 0; i < steps; ++i) {
        if (style.NextPixelIsOn())
            mask.Cover(from.x + Rounded(i, dx, steps), from.y + Rounded(i, dy, steps));
    }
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
