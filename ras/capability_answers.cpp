// The engine's questions with fixed answers: brush colours are halftoned by the engine,
// glyphs come as bitmaps, and drawing escapes only report that they can be asked.
#include <cstring>

#include <platform_extensions.h>
#include <windows.h>

#include "hooks.h"

ULONG APIENTRY DrvDitherColor(DHPDEV, ULONG, ULONG, ULONG*) {
    return DCR_HALFTONE;
}

ULONG APIENTRY DrvGetGlyphMode(DHPDEV, FONTOBJ*) {
    return FO_HGLYPHS;
}

ULONG APIENTRY DrvDrawEscape(SURFOBJ*, ULONG escape, CLIPOBJ*, RECTL*, ULONG inputSize,
                             PVOID input) try {
    if (escape != QUERYESCSUPPORT || input == nullptr || inputSize < sizeof(DWORD)) {
        return 0;
    }
    DWORD asked = 0;
    std::memcpy(&asked, input, sizeof(asked));
    return asked == QUERYESCSUPPORT ? TRUE : 0;
}
EXPORT_GUARD(DDI_ERROR)
