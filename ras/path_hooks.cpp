// Lines, curves, fills and painted regions: marked in the object map as black or coloured
// vectors by their brush, with the same path, clip and line attributes, then drawn by the
// engine.
#include <platform_extensions.h>

#include "hooks.h"
#include "object_kinds.h"

BOOL APIENTRY DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                            BRUSHOBJ* brush, POINTL* brushOrigin, LINEATTRS* line, MIX mix) try {
    PDEV* pdev = DrawingPdev(surface);
    if (pdev == nullptr) {
        return FALSE;
    }
    if (pdev->ObjectMap != nullptr) {
        BRUSHOBJ kind = KindBrush(VectorKind(brush));
        EngStrokePath(pdev->ObjectMap, path, clip, xform, &kind, brushOrigin, line, kCopyPenMix);
    }
    return EngStrokePath(surface, path, clip, xform, brush, brushOrigin, line, mix);
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                          POINTL* brushOrigin, MIX mix, FLONG options) try {
    PDEV* pdev = DrawingPdev(surface);
    if (pdev == nullptr) {
        return FALSE;
    }
    if (pdev->ObjectMap != nullptr) {
        BRUSHOBJ kind = KindBrush(VectorKind(brush));
        EngFillPath(pdev->ObjectMap, path, clip, &kind, brushOrigin, kCopyPenMix, options);
    }
    return EngFillPath(surface, path, clip, brush, brushOrigin, mix, options);
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                   BRUSHOBJ* strokeBrush, LINEATTRS* line, BRUSHOBJ* fillBrush,
                                   POINTL* brushOrigin, MIX mix, FLONG options) try {
    PDEV* pdev = DrawingPdev(surface);
    if (pdev == nullptr) {
        return FALSE;
    }
    if (pdev->ObjectMap != nullptr) {
        BRUSHOBJ strokeKind = KindBrush(VectorKind(strokeBrush));
        BRUSHOBJ fillKind = KindBrush(VectorKind(fillBrush));
        EngStrokeAndFillPath(pdev->ObjectMap, path, clip, xform, &strokeKind, line, &fillKind,
                             brushOrigin, kCopyPenMix, options);
    }
    return EngStrokeAndFillPath(surface, path, clip, xform, strokeBrush, line, fillBrush,
                                brushOrigin, mix, options);
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY DrvPaint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brushOrigin,
                       MIX mix) try {
    PDEV* pdev = DrawingPdev(surface);
    if (pdev == nullptr) {
        return FALSE;
    }
    if (pdev->ObjectMap != nullptr) {
        BRUSHOBJ kind = KindBrush(VectorKind(brush));
        EngPaint(pdev->ObjectMap, clip, &kind, brushOrigin, kCopyPenMix);
    }
    return EngPaint(surface, clip, brush, brushOrigin, mix);
}
EXPORT_GUARD(FALSE)

BOOL APIENTRY DrvLineTo(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, LONG x1, LONG y1, LONG x2,
                        LONG y2, RECTL* bounds, MIX mix) try {
    PDEV* pdev = DrawingPdev(surface);
    if (pdev == nullptr) {
        return FALSE;
    }
    if (pdev->ObjectMap != nullptr) {
        BRUSHOBJ kind = KindBrush(VectorKind(brush));
        EngLineTo(pdev->ObjectMap, clip, &kind, x1, y1, x2, y2, bounds, kCopyPenMix);
    }
    return EngLineTo(surface, clip, brush, x1, y1, x2, y2, bounds, mix);
}
EXPORT_GUARD(FALSE)
