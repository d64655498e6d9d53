// A small array of bits in a private heap: the count followed by the bits, all clear.
#pragma once

#include <windows.h>

struct BitArray {
    DWORD count;
    BYTE bits[1];  // (count + 7) / 8 bytes

    bool Test(DWORD bit) const { return (bits[bit / 8] >> (bit % 8)) & 1; }
    void Set(DWORD bit) { bits[bit / 8] |= static_cast<BYTE>(1 << (bit % 8)); }
};

// A zeroed array of `count` bits from the heap; null when the heap has no room.
BitArray* AllocBitArray(HANDLE heap, DWORD count);
