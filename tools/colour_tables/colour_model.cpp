#include "colour_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace colour_tables {
namespace {

struct Gammas {
    double cyan;
    double magenta;
    double yellow;
};

constexpr Ink kBuiltInMaxima{202, 233, 255};
constexpr Gammas kGeneralGammas{0.95, 1.00, 1.05};
constexpr Gammas kEListGammas{0.90, 0.95, 1.00};

// Plane 0 plain, 1 richer, 2 lighter, 3 richest, 4 (alternative film) a little richer.
constexpr std::array<double, 5> kPlaneGammas{1.00, 0.90, 1.10, 0.80, 0.95};

constexpr std::array<OutsideFile, 5> kOutsideFiles{{
    {"CVAIRX.dll", {240, 248, 255}, false},
    {"CVAIRY.dll", {228, 240, 250}, true},
    {"CVAIEX.dll", {232, 244, 255}, false},
    {"CVAIEY.dll", {220, 236, 248}, true},
    {"CVAIOX.dll", {255, 255, 255}, false},
}};

int InkOf(double channel, int maximum, double gamma) {
    const double complement = 1.0 - std::clamp(channel, 0.0, 255.0) / 255.0;
    return static_cast<int>(std::lround(maximum * std::pow(complement, gamma)));
}

Ink InkOfRgb(double red, double green, double blue, const Ink& maxima, const Gammas& gammas) {
    return {InkOf(red, maxima.cyan, gammas.cyan), InkOf(green, maxima.magenta, gammas.magenta),
            InkOf(blue, maxima.yellow, gammas.yellow)};
}

struct Rgb {
    double red;
    double green;
    double blue;
};

// The inverse of the driver's hue, saturation and value.
Rgb RgbOfHsv(int hue, int saturation, int value) {
    const double v = value;
    const double s = saturation / 255.0;
    const int sector = hue / 256;
    const double f = (hue % 256) / 256.0;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

}  // namespace

Ink BuiltInInk(BuiltInTable table, int hue, int saturation, int value) {
    const Rgb rgb = RgbOfHsv(hue, saturation, value);
    const Gammas& gammas = table == BuiltInTable::EList ? kEListGammas : kGeneralGammas;
    return InkOfRgb(rgb.red, rgb.green, rgb.blue, kBuiltInMaxima, gammas);
}

std::span<const OutsideFile> OutsideFiles() {
    return kOutsideFiles;
}

Ink OutsideInk(const OutsideFile& file, int plane, int red, int green, int blue) {
    const double gamma = kPlaneGammas.at(static_cast<size_t>(plane));
    return InkOfRgb(red, green, blue, file.maxima, {gamma, gamma, gamma});
}

}  // namespace colour_tables
