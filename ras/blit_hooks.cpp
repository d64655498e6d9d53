// Block transfers and stretches: marked in the object map as images, or as vectors when a
// brush alone is drawn, then drawn by the engine.
#include <platform_extensions.h>

#include "hooks.h"
#include "object_kinds.h"

namespace {

void MarkImage(PDEV& pdev, SURFOBJ* source, XLATEOBJ* xlate, SURFOBJ* mask, CLIPOBJ* clip,
               RECTL* area, POINTL* maskPoint) {
    const ObjectKind kind = ImageKind(source, xlate);
    if (mask != nullptr) {
        MarkMaskedArea(pdev, mask, clip, area, maskPoint, kind);
    } else {
        MarkArea(pdev, clip, area, kind);
    }
}

}  // namespace

BOOL APIENTRY DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                        XLATEOBJ* xlate, RECTL* targetRect, POINTL* sourcePoint, POINTL* maskPoint,
                        BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) try {
    PDEV* pdev = ValidPdev(target);
    if (pdev == nullptr) {
        return FALSE;
    }
    if (pdev->ObjectMap != nullptr) {
        if (source != nullptr) {
            MarkImage(*pdev, source, xlate, mask, clip, targetRect, maskPoint);
        } else if (brush != nullptr) {
            MarkArea(*pdev, clip, targetRect, VectorKind(brush));
        }
    }
    return EngBitBlt(target, source, mask, clip, xlate, targetRect, sourcePoint, maskPoint, brush,
                     brushOrigin, rop4);
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                          RECTL* targetRect, POINTL* sourcePoint) try {
    PDEV* pdev = ValidPdev(target);
    if (pdev == nullptr) {
        return FALSE;
    }
    if (pdev->ObjectMap != nullptr) {
        MarkArea(*pdev, clip, targetRect, ImageKind(source, xlate));
    }
    return EngCopyBits(target, source, clip, xlate, targetRect, sourcePoint);
}
EXPORT_GUARD(FALSE)

// Always halftoned, whatever mode the application asked for, with its colour adjustment.
BOOL APIENTRY DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                            XLATEOBJ* xlate, COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin,
                            RECTL* targetRect, RECTL* sourceRect, POINTL* maskPoint, ULONG) try {
    PDEV* pdev = ValidPdev(target);
    if (pdev == nullptr || (pdev->Flags & kAborted) || pdev->HalftoneInfo == nullptr) {
        return FALSE;
    }
    if (pdev->ObjectMap != nullptr) {
        MarkImage(*pdev, source, xlate, mask, clip, targetRect, maskPoint);
    }
    return EngStretchBlt(target, source, mask, clip, xlate, adjustment, halftoneOrigin, targetRect,
                         sourceRect, maskPoint, HALFTONE);
}
EXPORT_GUARD(FALSE)
