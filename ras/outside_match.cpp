#include "outside_match.h"

namespace {

// The correction (corner - base) * (channel % step) / step, worked in integers: truncated
// toward zero, or rounded half away from zero.
LONG Truncated(LONG numerator, LONG step) {
    return numerator / step;
}

LONG Rounded(LONG numerator, LONG step) {
    const LONG half = step / 2;
    return numerator >= 0 ? (numerator + half) / step : -((half - numerator) / step);
}

template <typename Whole>
BYTE Corrected(BYTE base, BYTE corner, BYTE channel, LONG step, Whole&& whole) {
    return static_cast<BYTE>(base + whole((corner - base) * (channel % step), step));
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
    return Interpolate(table, plane, red, green, blue, Truncated);
}

Cmy MatchOutsideRounded(const ColourTable& table, int plane, BYTE red, BYTE green, BYTE blue) {
    return Interpolate(table, plane, red, green, blue, Rounded);
}
