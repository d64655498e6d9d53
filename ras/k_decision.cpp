#include "k_decision.h"

KChoice DecideK(bool inKArea, BYTE red, BYTE green, BYTE blue) {
    if (inKArea) {
        return red != 255 && green != 255 && blue != 255 ? KChoice::FullK : KChoice::NoColour;
    }
    return red == 0 && green == 0 && blue == 0 ? KChoice::FullK : KChoice::Colour;
}

BYTE KOnlyGrey(bool reverseTransfer, BYTE red, BYTE green, BYTE blue) {
    const auto luminance = static_cast<BYTE>((74 * red + 155 * green + 27 * blue) / 256);
    return reverseTransfer ? static_cast<BYTE>(255 - luminance) : luminance;
}
