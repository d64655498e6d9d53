// The turn of a string's baseline (LOGFONTW's lfEscapement, tenths of degrees
// counter-clockwise), exact for quarter turns.
#pragma once

#include <cmath>

#include <windows.h>

namespace platform::gdi {

struct Turn {
    double cosine;
    double sine;
};

inline LONG NormalTenths(LONG escapement) {
    return ((escapement % 3600) + 3600) % 3600;
}

inline Turn TurnOf(LONG escapement) {
    switch (NormalTenths(escapement)) {
        case 0:
            return {1, 0};
        case 900:
            return {0, 1};
        case 1800:
            return {-1, 0};
        case 2700:
            return {0, -1};
        default: {
            const double angle = NormalTenths(escapement) * M_PI / 1800;
            return {std::cos(angle), std::sin(angle)};
        }
    }
}

}  // namespace platform::gdi
