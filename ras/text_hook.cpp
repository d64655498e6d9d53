// Text: offered to the magnetic-data reader first, then marked in the object map as black or
// coloured text with the same glyphs, clip and extra rectangles, then drawn by the engine.
// The opaque background is no object of the card and stays out of the map.
#include "hooks.h"
#include "mag_text.h"
#include "object_kinds.h"

BOOL APIENTRY DrvTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip,
                         RECTL* extra, RECTL* opaqueRect, BRUSHOBJ* foreground,
                         BRUSHOBJ* opaqueBrush, POINTL* origin, MIX mix) {
    PDEV* pdev = DrawingPdev(surface);
    if (pdev == nullptr) {
        return FALSE;
    }
    if (TakeMagText(*pdev, surface, string, font, clip, extra, opaqueRect, foreground)) {
        return TRUE;
    }
    if (pdev->ObjectMap != nullptr) {
        BRUSHOBJ kind = KindBrush(TextKind(foreground));
        EngTextOut(pdev->ObjectMap, string, font, clip, extra, nullptr, &kind, nullptr, origin,
                   mix);
        STROBJ_vEnumStart(string);
    }
    return EngTextOut(surface, string, font, clip, extra, opaqueRect, foreground, opaqueBrush,
                      origin, mix);
}
