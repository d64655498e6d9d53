#include "gdi_engine/resample.h"

#include <algorithm>
#include <optional>

#include <windows.h>

#include "gdi_engine/color_adjustment.h"
#include "gdi_engine/palette.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/xlate.h"

namespace platform::gdi {
namespace {

struct ColorSides {
    Palette source;
    Palette destination;
};

// The colours behind the values on both sides, when they are known.
std::optional<ColorSides> ColorSidesOf(XLATEOBJ* xlate, ULONG sourceFormat, ULONG outFormat) {
    if (xlate) {
        const Xlate* engineXlate = AsXlate(xlate);
        if (engineXlate->ToMono())
            return std::nullopt;
        return ColorSides{engineXlate->Source(), engineXlate->Destination()};
    }
    const auto palette = DefaultPaletteOf(sourceFormat);
    if (!palette || sourceFormat != outFormat)
        return std::nullopt;
    return ColorSides{*palette, *palette};
}

LONG Middle(const Footprint& footprint) {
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
          line_(SpanOf(xs).last - from_),
          row_(xs.size()) {}

    const std::vector<ULONG>& MiddleRow(const Footprint& ys) {
        ReadLine(Middle(ys));
        for (size_t x = 0; x < xs_.size(); ++x)
            row_[x] = Translate(At(Middle(xs_[x])));
        return row_;
    }

    const std::vector<ULONG>& CombinedRow(const Footprint& ys, bool orValues) {
        std::fill(row_.begin(), row_.end(), orValues ? 0 : 0xFFFFFFFF);
        for (LONG y = ys.first; y < ys.last; ++y) {
            ReadLine(y);
            for (size_t x = 0; x < xs_.size(); ++x) {
                for (LONG i = xs_[x].first; i < xs_[x].last; ++i) {
                    row_[x] = orValues ? row_[x] | At(i) : row_[x] & At(i);
                }
            }
        }
        for (ULONG& value : row_)
            value = Translate(value);
        return row_;
    }

    const std::vector<ULONG>& HalftoneRow(const Footprint& ys, const ColorSides& sides,
                                          const ColorAdjustment& adjustment) {
        sums_.assign(xs_.size() * 3, 0);
        for (LONG y = ys.first; y < ys.last; ++y) {
            ReadLine(y);
            for (size_t x = 0; x < xs_.size(); ++x) {
                for (LONG i = xs_[x].first; i < xs_[x].last; ++i) {
                    const COLORREF color = sides.source.ColorOf(At(i));
                    for (int c = 0; c < 3; ++c)
                        sums_[3 * x + c] += (color >> (8 * c)) & 0xFF;
                }
            }
        }
        for (size_t x = 0; x < xs_.size(); ++x) {
            const ULONG count = (ys.last - ys.first) * (xs_[x].last - xs_[x].first);
            COLORREF average = 0;
            for (int c = 0; c < 3; ++c) {
                average |= ((sums_[3 * x + c] + count / 2) / count) << (8 * c);
            }
            row_[x] = sides.destination.ValueOf(adjustment.Apply(average));
        }
        return row_;
    }

private:
    void ReadLine(LONG y) {
        if (y == lineY_)
            return;
        ReadPixels(source_, from_, y, static_cast<LONG>(line_.size()), line_.data());
        lineY_ = y;
    }
    ULONG At(LONG x) const { return line_[x - from_]; }
    ULONG Translate(ULONG value) const { return XLATEOBJ_iXlate(xlate_, value); }

    const SURFOBJ& source_;
    XLATEOBJ* xlate_;
    const std::vector<Footprint>& xs_;
    LONG from_;
    std::vector<ULONG> line_;
    LONG lineY_ = -1;
    std::vector<ULONG> row_;
    std::vector<ULONG> sums_;
};

}  // namespace

std::vector<Footprint> Footprints(const StretchAxis& axis, LONG visibleFrom, LONG visibleTo,
                                  LONG sourceSize) {
    const LONG destinationStart = std::min(axis.destinationFrom, axis.destinationTo);
    const int64_t destinationSize = std::abs(axis.destinationTo - axis.destinationFrom);
    const LONG sourceStart = std::min(axis.sourceFrom, axis.sourceTo);
    const int64_t size = std::abs(axis.sourceTo - axis.sourceFrom);
    const bool mirrored =
        (axis.destinationTo < axis.destinationFrom) != (axis.sourceTo < axis.sourceFrom);
    std::vector<Footprint> footprints;
    for (LONG x = visibleFrom; x < visibleTo; ++x) {
        const int64_t i = x - destinationStart;
        const int64_t k = mirrored ? destinationSize - 1 - i : i;
        int64_t first = (2 * k + 1) * size / (2 * destinationSize);
        int64_t last = first + 1;
        if (size > destinationSize) {
            first = k * size / destinationSize;
            last = (k + 1) * size / destinationSize;
        }
        first = std::clamp<int64_t>(first + sourceStart, 0, sourceSize - 1);
        last = std::clamp<int64_t>(last + sourceStart, first + 1, sourceSize);
        footprints.push_back({static_cast<LONG>(first), static_cast<LONG>(last)});
    }
    return footprints;
}

void Resample(const SURFOBJ& source, XLATEOBJ* xlate, ULONG mode, const COLORADJUSTMENT* adjustment,
              const std::vector<Footprint>& xs, const std::vector<Footprint>& ys, SURFOBJ& out) {
    const auto sides = ColorSidesOf(xlate, source.iBitmapFormat, out.iBitmapFormat);
    const ColorAdjustment colorAdjustment(adjustment);
    Resampler resampler(source, xlate, xs);
    for (size_t y = 0; y < ys.size(); ++y) {
        const std::vector<ULONG>* row = nullptr;
        if (mode == HALFTONE && sides) {
            row = &resampler.HalftoneRow(ys[y], *sides, colorAdjustment);
        } else if (mode == BLACKONWHITE || mode == WHITEONBLACK) {
            row = &resampler.CombinedRow(ys[y], mode == WHITEONBLACK);
        } else {
            row = &resampler.MiddleRow(ys[y]);
        }
        WritePixels(out, 0, static_cast<LONG>(y), static_cast<LONG>(row->size()), row->data());
    }
}

}  // namespace platform::gdi
