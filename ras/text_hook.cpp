// Text: offered to the magnetic-data reader first, then marked in the object map as black or
// coloured text with the same glyphs, clip and extra rectangles, then drawn by the engine. An
// opaque background is marked as nothing drawn: it covers what lay beneath it.
#include <platform_extensions.h>

#include "hooks.h"
#include "mag_text.h"
#include "object_kinds.h"

BOOL APIENTRY DrvTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip,
                         RECTL* extra, RECTL* opaqueRect, BRUSHOBJ* foreground,
                         BRUSHOBJ* opaqueBrush, POINTL* origin, MIX mix) try {
    PDEV* pdev = DrawingPdev(surface);
    if (pdev == nullptr) {
        return FALSE;
    }
    if (TakeMagText(*pdev, surface, string, font, clip, extra, opaqueRect, foreground)) {
        return TRUE;
    }
    if (pdev->ObjectMap != nullptr) {
        BRUSHOBJ kind = KindBrush(TextKind(foreground));
        BRUSHOBJ background = KindBrush(kNothingDrawn);
        EngTextOut(pdev->ObjectMap, string, font, clip, extra, opaqueRect, &kind, &background,
                   origin, mix);
        STROBJ_vEnumStart(string);
    }
    return EngTextOut(surface, string, font, clip, extra, opaqueRect, foreground, opaqueBrush,
                      origin, mix);
}
EXPORT_GUARD(FALSE)
