// What a page pixel gives the black resin panel when the side prints K.
#pragma once

#include <windows.h>

enum class KChoice {
    FullK,     // colour 0, K full
    NoColour,  // colour 0, K 0
    Colour,    // the pixel keeps its colour, K 0
};

// Inside a K area every pixel without a channel at 255 is full K and the others are blank;
// outside, pure black is full K.
KChoice DecideK(bool inKArea, BYTE red, BYTE green, BYTE blue);

// The grey value a K-only side keeps of a pixel: its luminance for card printers, the
// luminance's complement (ink) for the reverse-transfer family.
BYTE KOnlyGrey(bool reverseTransfer, BYTE red, BYTE green, BYTE blue);
