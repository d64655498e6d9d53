#include "builtin_match.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr LONG kHueStep = 32;
constexpr LONG kFullHue = 1536;
constexpr LONG kLevelStep = 16;
constexpr LONG kTopLevel = 255;
constexpr LONG kLastLevelBelowTop = 240;

// A coordinate's nearest grid value and the grid value beside it toward the coordinate.
struct GridPlace {
    LONG grid;
    LONG neighbour;  // equal to grid when the coordinate lies on it
};

GridPlace HuePlace(LONG hue) {
    const LONG grid = (hue + kHueStep / 2) / kHueStep * kHueStep;
    const LONG neighbour = grid < hue ? grid + kHueStep : grid > hue ? grid - kHueStep : grid;
    return {grid, neighbour};
}

// Levels run 0, 16, ..., 240 and end at 255, so the level below 255 is 240.
GridPlace LevelPlace(LONG level) {
    const LONG grid = std::min((level + kLevelStep / 2) / kLevelStep * kLevelStep, kTopLevel);
    if (grid < level) {
        return {grid, std::min(grid + kLevelStep, kTopLevel)};
    }
    if (grid > level) {
        return {grid, grid == kTopLevel ? kLastLevelBelowTop : grid - kLevelStep};
    }
    return {grid, grid};
}

LONG LevelIndex(LONG level) {
    return level <= kLastLevelBelowTop ? level / kLevelStep : kBuiltInLevels - 1;
}

const BuiltInEntry& Entry(const BuiltInEntry* table, LONG hue, LONG saturation, LONG value) {
    const LONG hueIndex = hue % kFullHue / kHueStep;
    return table[LevelIndex(value) * kBuiltInLevels * kBuiltInHues +
                 LevelIndex(saturation) * kBuiltInHues + hueIndex];
}

// The share of the step from grid to neighbour that the coordinate has gone.
double Share(LONG coordinate, const GridPlace& place) {
    return place.neighbour == place.grid
               ? 0.0
               : static_cast<double>(coordinate - place.grid) / (place.neighbour - place.grid);
}

BYTE Scaled(double ink, WORD percentage) {
    const auto rounded = static_cast<LONG>(std::max(ink + 0.5, 0.0));
    return static_cast<BYTE>(std::min<LONG>(rounded * percentage / 100, 255));
}

}  // namespace

Hsv RgbToHsv(BYTE red, BYTE green, BYTE blue) {
    const LONG value = std::max({red, green, blue});
    if (value == 0) {
        return {255, 0, 0};
    }
    const LONG difference = value - std::min({red, green, blue});
    const LONG saturation = difference * 255 / value;
    double hue = 0;
    if (difference == 0) {
        hue = 0;
    } else if (red == value) {
        hue = static_cast<double>(green - blue) / difference;
    } else if (green == value) {
        hue = static_cast<double>(blue - red) / difference + 2;
    } else {
        hue = static_cast<double>(red - green) / difference + 4;
    }
    hue *= 256;
    if (hue < 0) {
        hue += kFullHue;
    }
    return {static_cast<LONG>(hue), saturation, value};
}

Cmy MatchBuiltIn(const Hsv& hsv, const BuiltInEntry* table, const ColourPercentages& adjust) {
    const GridPlace h = HuePlace(hsv.hue);
    const GridPlace s = LevelPlace(hsv.saturation);
    const GridPlace v = LevelPlace(hsv.value);
    const BuiltInEntry& base = Entry(table, h.grid, s.grid, v.grid);
    const BuiltInEntry& hueNext = Entry(table, h.neighbour, s.grid, v.grid);
    const BuiltInEntry& saturationNext = Entry(table, h.grid, s.neighbour, v.grid);
    const BuiltInEntry& valueNext = Entry(table, h.grid, s.grid, v.neighbour);
    const double hueShare = Share(hsv.hue, h);
    const double saturationShare = Share(hsv.saturation, s);
    const double valueShare = Share(hsv.value, v);
    const auto ink = [&](BYTE BuiltInEntry::*colour) {
        return base.*colour + (hueNext.*colour - base.*colour) * hueShare +
               (saturationNext.*colour - base.*colour) * saturationShare +
               (valueNext.*colour - base.*colour) * valueShare;
    };
    return {Scaled(ink(&BuiltInEntry::cyan), adjust.cyan),
            Scaled(ink(&BuiltInEntry::magenta), adjust.magenta),
            Scaled(ink(&BuiltInEntry::yellow), adjust.yellow)};
}
