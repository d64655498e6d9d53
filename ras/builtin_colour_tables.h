// The two built-in colour-match tables over hue, saturation and value (generated at build time
// by tools/colour_tables): 17 values x 17 saturations x 48 hues, value outermost.
#pragma once

#include <windows.h>

struct BuiltInEntry {
    WORD hue;         // 0 to 1504 in steps of 32
    WORD saturation;  // 0, 16, ..., 240, 255
    WORD value;       // the same steps
    BYTE cyan;
    BYTE magenta;
    BYTE yellow;
    BYTE zero;
};
static_assert(sizeof(BuiltInEntry) == 10);

constexpr int kBuiltInHues = 48;
constexpr int kBuiltInLevels = 17;
constexpr int kBuiltInEntries = kBuiltInLevels * kBuiltInLevels * kBuiltInHues;

extern const BuiltInEntry kGeneralBuiltInTable[kBuiltInEntries];
extern const BuiltInEntry kEListBuiltInTable[kBuiltInEntries];
