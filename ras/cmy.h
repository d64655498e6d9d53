// The cyan, magenta and yellow ink of a pixel, 8 bits each.
#pragma once

#include <windows.h>

struct Cmy {
    BYTE cyan;
    BYTE magenta;
    BYTE yellow;

    bool operator==(const Cmy&) const = default;
};

// The ink with no colour matching: each channel's complement.
inline Cmy Complement(BYTE red, BYTE green, BYTE blue) {
    return {static_cast<BYTE>(255 - red), static_cast<BYTE>(255 - green),
            static_cast<BYTE>(255 - blue)};
}
