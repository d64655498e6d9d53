#include "gdi_engine/resample.h"

#include <algorithm>
#include <optional>

#include <windows.h>

#include "gdi_engine/color_adjustment.h"
#include "gdi_engine/palette.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/wide_math.h"
#include "gdi_engine/xlate.h"

namespace platform::gdi {
namespace {

// The colours behind the values on both sides for averaging: not for translations to
// monochrome, whose rule is not a colour's.
std::optional<ColorSides> HalftoneSides(XLATEOBJ* xlate, ULONG sourceFormat, ULONG outFormat) {
    if (xlate && AsXlate(xlate)->ToMono())
        return std::nullopt;
    return ColorSidesOf(xlate, sourceFormat, outFormat);
}

int64_t Middle(const Footprint& footprint) {
    return footprint.first + (footprint.last - footprint.first) / 2;
}

// All the source columns that the footprints cover.
Footprint SpanOf(const std::vector<Footprint>& footprints) {
    Footprint span = footprints.front();
    for (const Footprint& footprint : footprints) {
        span = {std::min(span.first, footprint.first), std::max(span.last, footprint.last)};
    }
    return span;
}

class Resampler {
public:
    Resampler(const SURFOBJ& source, XLATEOBJ* xlate, const std::vector<Footprint>& xs)
        : source_(source),
          xlate_(xlate),
          xs_(xs),
          from_(SpanOf(xs).first),
          line_(static_cast<size_t>(SpanOf(xs).last - from_)),
          row_(xs.size()),
          onePixelColumns_(std::all_of(xs.begin(), xs.end(), [](const Footprint& footprint) {
              return footprint.last - footprint.first == 1;
          })) {}

    const std::vector<ULONG>& MiddleRow(const Footprint& ys) {
        ReadLine(Middle(ys));
        for (size_t x = 0; x < xs_.size(); ++x)
            row_[x] = Translate(At(Middle(xs_[x])));
        return row_;
    }

    const std::vector<ULONG>& CombinedRow(const Footprint& ys, bool orValues) {
        std::fill(row_.begin(), row_.end(), orValues ? 0 : 0xFFFFFFFF);
        for (int64_t y = ys.first; y < ys.last; ++y) {
            ReadLine(y);
            for (size_t x = 0; x < xs_.size(); ++x) {
                for (int64_t i = xs_[x].first; i < xs_[x].last; ++i) {
                    row_[x] = orValues ? row_[x] | At(i) : row_[x] & At(i);
                }
            }
        }
        for (ULONG& value : row_)
            value = Translate(value);
        return row_;
    }

    // Neighbours with the same footprint (when enlarging) take the same result.
    const std::vector<ULONG>& HalftoneRow(const Footprint& ys, const ColorSides& sides,
                                          const ColorAdjustment& adjustment) {
        if (onePixelColumns_ && ys.last - ys.first == 1)
            return AdjustedRow(ys.first, sides, adjustment);
        sums_.assign(xs_.size() * 3, 0);
        for (int64_t y = ys.first; y < ys.last; ++y) {
            ReadColorLine(y, sides.source);
            for (size_t x = 0; x < xs_.size(); ++x) {
                if (x > 0 && xs_[x] == xs_[x - 1])
                    continue;
                for (int64_t i = xs_[x].first; i < xs_[x].last; ++i) {
                    const COLORREF color = colors_[static_cast<size_t>(i - from_)];
                    for (int c = 0; c < 3; ++c)
                        sums_[3 * x + c] += (color >> (8 * c)) & 0xFF;
                }
            }
        }
        for (size_t x = 0; x < xs_.size(); ++x) {
            if (x > 0 && xs_[x] == xs_[x - 1]) {
                row_[x] = row_[x - 1];
                continue;
            }
            const uint64_t count = static_cast<uint64_t>(ys.last - ys.first) *
                                   static_cast<uint64_t>(xs_[x].last - xs_[x].first);
            COLORREF average = 0;
            for (int c = 0; c < 3; ++c) {
                const uint64_t sum = sums_[3 * x + c];
                average |= static_cast<COLORREF>(count == 1 ? sum : (sum + count / 2) / count)
                           << (8 * c);
            }
            row_[x] = sides.destination.ValueOf(adjustment.Apply(average));
        }
        return row_;
    }

private:
    // Footprints of one pixel each average nothing: each colour is only adjusted.
    const std::vector<ULONG>& AdjustedRow(int64_t y, const ColorSides& sides,
                                          const ColorAdjustment& adjustment) {
        ReadColorLine(y, sides.source);
        adjusted_.resize(xs_.size());
        for (size_t x = 0; x < xs_.size(); ++x)
            adjusted_[x] = colors_[static_cast<size_t>(xs_[x].first - from_)];
        adjustment.Apply(adjusted_);
        sides.destination.ValuesOf(adjusted_, row_.data());
        return row_;
    }

    // Footprints lie inside the source, so their coordinates are LONGs.
    void ReadLine(int64_t y) {
        if (y == lineY_)
            return;
        ReadPixels(source_, static_cast<LONG>(from_), static_cast<LONG>(y),
                   static_cast<LONG>(line_.size()), line_.data());
        lineY_ = y;
    }
    // The line's colours, each source value looked up once.
    void ReadColorLine(int64_t y, const Palette& palette) {
        if (y == colorsY_)
            return;
        ReadLine(y);
        colors_.resize(line_.size());
        palette.ColorsOf(line_, colors_.data());
        colorsY_ = y;
    }
    ULONG At(int64_t x) const { return line_[static_cast<size_t>(x - from_)]; }
    ULONG Translate(ULONG value) const { return XLATEOBJ_iXlate(xlate_, value); }

    const SURFOBJ& source_;
    XLATEOBJ* xlate_;
    const std::vector<Footprint>& xs_;
    int64_t from_;
    std::vector<ULONG> line_;
    int64_t lineY_ = -1;
    std::vector<COLORREF> colors_;
    int64_t colorsY_ = -1;
    std::vector<ULONG> row_;
    std::vector<COLORREF> adjusted_;
    std::vector<uint64_t> sums_;  // a footprint may hold 2^32 pixels
    bool onePixelColumns_;
};

}  // namespace

std::vector<Footprint> Footprints(const StretchAxis& axis, LONG visibleFrom, LONG visibleTo) {
    const int64_t destinationStart = std::min(axis.destinationFrom, axis.destinationTo);
    const int64_t destinationSize = std::abs(axis.destinationTo - axis.destinationFrom);
    const int64_t sourceStart = std::min(axis.sourceFrom, axis.sourceTo);
    const int64_t size = std::abs(axis.sourceTo - axis.sourceFrom);
    const bool mirrored =
        (axis.destinationTo < axis.destinationFrom) != (axis.sourceTo < axis.sourceFrom);
    std::vector<Footprint> footprints;
    for (LONG x = visibleFrom; x < visibleTo; ++x) {
        const int64_t i = x - destinationStart;
        const int64_t k = mirrored ? destinationSize - 1 - i : i;
        int64_t first = ScaledDown(2 * k + 1, size, 2 * destinationSize);
        int64_t last = first + 1;
        if (size > destinationSize) {
            first = ScaledDown(k, size, destinationSize);
            last = ScaledDown(k + 1, size, destinationSize);
        }
        footprints.push_back({sourceStart + first, sourceStart + last});
    }
    return footprints;
}

void Resample(const SURFOBJ& source, XLATEOBJ* xlate, ULONG mode, const COLORADJUSTMENT* adjustment,
              const std::vector<Footprint>& xs, const std::vector<Footprint>& ys, SURFOBJ& out,
              POINTL at) {
    const auto sides = HalftoneSides(xlate, source.iBitmapFormat, out.iBitmapFormat);
    const ColorAdjustment colorAdjustment(adjustment);
    Resampler resampler(source, xlate, xs);
    const auto resampledRow = [&](const Footprint& rows) -> const std::vector<ULONG>& {
        if (mode == HALFTONE && sides)
            return resampler.HalftoneRow(rows, *sides, colorAdjustment);
        if (mode == BLACKONWHITE || mode == WHITEONBLACK)
            return resampler.CombinedRow(rows, mode == WHITEONBLACK);
        return resampler.MiddleRow(rows);
    };
    // Rows with the same footprint as the row above (when enlarging) repeat it.
    const std::vector<ULONG>* row = nullptr;
    for (size_t y = 0; y < ys.size(); ++y) {
        if (y == 0 || ys[y] != ys[y - 1])
            row = &resampledRow(ys[y]);
        WritePixels(out, at.x, at.y + static_cast<LONG>(y), static_cast<LONG>(row->size()),
                    row->data());
    }
}

namespace {

// The destination pixels [from, to) whose footprints lie inside [0, size).
std::pair<LONG, LONG> RunInside(const StretchAxis& axis, LONG from, LONG to, LONG size) {
    const auto footprints = Footprints(axis, from, to);
    LONG first = to, last = from;
    for (LONG x = from; x < to; ++x) {
        const Footprint& footprint = footprints[static_cast<size_t>(x - from)];
        if (footprint.first >= 0 && footprint.last <= size) {
            first = std::min(first, x);
            last = x + 1;
        }
    }
    return first < last ? std::pair{first, last} : std::pair{from, from};
}

}  // namespace

RECTL InsideSource(const Stretch& stretch, const RECTL& area, SIZEL size) {
    const auto [left, right] = RunInside(stretch.x, area.left, area.right, size.cx);
    const auto [top, bottom] = RunInside(stretch.y, area.top, area.bottom, size.cy);
    return {left, top, right, bottom};
}

void ResampleArea(const SURFOBJ& source, const Stretch& stretch, const RECTL& area, SURFOBJ& out,
                  POINTL at, XLATEOBJ* xlate, ULONG mode, const COLORADJUSTMENT* adjustment) {
    const auto xs = Footprints(stretch.x, area.left, area.right);
    const auto ys = Footprints(stretch.y, area.top, area.bottom);
    Resample(source, xlate, mode, adjustment, xs, ys, out, at);
}

std::unique_ptr<Surface> ResampledArea(const SURFOBJ& source, const Stretch& stretch,
                                       const RECTL& area, ULONG format, XLATEOBJ* xlate, ULONG mode,
                                       const COLORADJUSTMENT* adjustment) {
    auto out = NewBitmap({area.right - area.left, area.bottom - area.top}, format);
    if (out)
        ResampleArea(source, stretch, area, out->object, {0, 0}, xlate, mode, adjustment);
    return out;
}

}  // namespace platform::gdi
