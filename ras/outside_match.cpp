#include "outside_match.h"

#include <cmath>

namespace {

template <typename Whole>
BYTE Corrected(BYTE base, BYTE corner, BYTE channel, LONG step, Whole&& whole) {
    const double correction = (corner - base) * static_cast<double>(channel % step) / step;
    return static_cast<BYTE>(base + whole(correction));
}

template <typename Whole>
Cmy Interpolate(const ColourTable& table, int plane, BYTE red, BYTE green, BYTE blue,
                Whole&& whole) {
    const LONG step = table.step;
    const LONG i = red / step;
    const LONG j = green / step;
    const LONG k = blue / step;
    const Cmy base = table.At(plane, i, j, k);
    const Cmy corner = table.At(plane, i + 1, j + 1, k + 1);
    return {Corrected(base.cyan, corner.cyan, red, step, whole),
            Corrected(base.magenta, corner.magenta, green, step, whole),
            Corrected(base.yellow, corner.yellow, blue, step, whole)};
}

}  // namespace

Cmy MatchOutside(const ColourTable& table, int plane, BYTE red, BYTE green, BYTE blue) {
    return Interpolate(table, plane, red, green, blue,
                       [](double correction) { return static_cast<LONG>(correction); });
}

Cmy MatchOutsideRounded(const ColourTable& table, int plane, BYTE red, BYTE green, BYTE blue) {
    return Interpolate(table, plane, red, green, blue,
                       [](double correction) { return std::lround(correction); });
}
