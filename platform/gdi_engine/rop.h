// Raster operations as the engine applies them to pixel values, bit by bit.
//
// A ternary operation (ROP3) is the truth table of an operation on pattern P, source S and
// destination D: bit (P<<2 | S<<1 | D) of the code holds the result. A ROP4 holds the
// foreground ROP3 in its low byte (where the mask bit is 1) and the background ROP3 in the
// next byte (where it is 0). A MIX holds two binary operations (ROP2 codes 1 to 16, truth
// table (P<<1 | D) of code - 1) in the same way.
#pragma once

#include <winddi.h>

namespace platform::gdi {

struct Rop4Parts {
    BYTE foreground;
    BYTE background;
};

// A value above 0xFFFF is a 32-bit GDI raster code (SRCCOPY 0x00CC0020): its byte 2 is the
// ROP3 for the foreground and the background.
Rop4Parts SplitRop4(ROP4 rop4);
// The two ROP2 codes of a mix, each taken modulo 16.
Rop4Parts Rop4OfMix(MIX mix);

ULONG ApplyRop3(BYTE rop3, ULONG pattern, ULONG source, ULONG destination);
bool UsesSource(BYTE rop3);
bool UsesPattern(BYTE rop3);
bool UsesDestination(BYTE rop3);

}  // namespace platform::gdi
