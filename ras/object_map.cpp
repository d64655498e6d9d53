#include "object_map.h"

namespace {

constexpr ROP4 kPatternCopy = 0xF0F0;
// The brush where the mask is set, the destination kept elsewhere.
constexpr ROP4 kPatternThroughMask = 0xAAF0;

}  // namespace

BOOL CreateObjectMap(PDEV& pdev, const SURFOBJ& page) {
    ReleaseObjectMap(pdev);
    const HBITMAP bitmap = EngCreateBitmap(page.sizlBitmap, 0, BMF_8BPP, BMF_TOPDOWN, nullptr);
    if (bitmap == nullptr) {
        return FALSE;
    }
    SURFOBJ* map = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
    if (map == nullptr) {
        EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
        return FALSE;
    }
    pdev.ObjectMapBitmap = bitmap;
    pdev.ObjectMap = map;
    return TRUE;
}

void ReleaseObjectMap(PDEV& pdev) {
    if (pdev.ObjectMap != nullptr) {
        EngUnlockSurface(pdev.ObjectMap);
        EngDeleteSurface(reinterpret_cast<HSURF>(pdev.ObjectMapBitmap));
    }
    pdev.ObjectMap = nullptr;
    pdev.ObjectMapBitmap = nullptr;
}

BRUSHOBJ KindBrush(ObjectKind kind) {
    return BRUSHOBJ{kind, nullptr, 0};
}

void MarkArea(PDEV& pdev, CLIPOBJ* clip, RECTL* area, ObjectKind kind) {
    BRUSHOBJ brush = KindBrush(kind);
    EngBitBlt(pdev.ObjectMap, nullptr, nullptr, clip, nullptr, area, nullptr, nullptr, &brush,
              nullptr, kPatternCopy);
}

void MarkMaskedArea(PDEV& pdev, SURFOBJ* mask, CLIPOBJ* clip, RECTL* area, POINTL* maskOrigin,
                    ObjectKind kind) {
    BRUSHOBJ brush = KindBrush(kind);
    EngBitBlt(pdev.ObjectMap, nullptr, mask, clip, nullptr, area, nullptr, maskOrigin, &brush,
              nullptr, kPatternThroughMask);
}
