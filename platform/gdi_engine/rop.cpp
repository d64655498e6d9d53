#include "gdi_engine/rop.h"

namespace platform::gdi {
namespace {

BYTE Rop3OfRop2(ULONG rop2) {
    const ULONG table = (rop2 - 1) & 0x0F;
    BYTE rop3 = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int pattern = (bit >> 2) & 1;
        const int destination = bit & 1;
        if (table & (1u << (pattern << 1 | destination)))
            rop3 |= static_cast<BYTE>(1u << bit);
    }
    return rop3;
}

}  // namespace

Rop4Parts SplitRop4(ROP4 rop4) {
    if (rop4 > 0xFFFF) {
        const auto rop3 = static_cast<BYTE>(rop4 >> 16);
        return {rop3, rop3};
    }
    return {static_cast<BYTE>(rop4), static_cast<BYTE>(rop4 >> 8)};
}

Rop4Parts Rop4OfMix(MIX mix) {
    return {Rop3OfRop2(mix & 0xFF), Rop3OfRop2((mix >> 8) & 0xFF)};
}

ULONG ApplyRop3(BYTE rop3, ULONG pattern, ULONG source, ULONG destination) {
    ULONG result = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(rop3 & (1u << bit)))
            continue;
        result |= ((bit & 4) ? pattern : ~pattern) & ((bit & 2) ? source : ~source) &
                  ((bit & 1) ? destination : ~destination);
    }
    return result;
}

bool UsesSource(BYTE rop3) {
    return ((rop3 >> 2) ^ rop3) & 0x33;
}

bool UsesPattern(BYTE rop3) {
    return ((rop3 >> 4) ^ rop3) & 0x0F;
}

bool UsesDestination(BYTE rop3) {
    return ((rop3 >> 1) ^ rop3) & 0x55;
}

}  // namespace platform::gdi
