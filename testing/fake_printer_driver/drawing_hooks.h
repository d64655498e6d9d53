// The fake driver's drawing hooks: each journals its call and draws through the engine.
#pragma once

#include <winddi.h>

namespace fake_driver {

inline constexpr FLONG kDrawingHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT |
                                       HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH |
                                       HOOK_LINETO | HOOK_COPYBITS;

BOOL APIENTRY BitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                     XLATEOBJ* xlate, RECTL* area, POINTL* sourcePoint, POINTL* maskPoint,
                     BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4);
BOOL APIENTRY CopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                       RECTL* area, POINTL* sourcePoint);
BOOL APIENTRY StretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                         XLATEOBJ* xlate, COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin,
                         RECTL* to, RECTL* from, POINTL* maskPoint, ULONG mode);
BOOL APIENTRY TextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                      RECTL* opaque, BRUSHOBJ* fore, BRUSHOBJ* back, POINTL* origin, MIX mix);
BOOL APIENTRY Paint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* origin, MIX mix);
BOOL APIENTRY StrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                         BRUSHOBJ* brush, POINTL* origin, LINEATTRS* line, MIX mix);
BOOL APIENTRY FillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                       POINTL* origin, MIX mix, FLONG options);
BOOL APIENTRY StrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                BRUSHOBJ* stroke, LINEATTRS* line, BRUSHOBJ* fill, POINTL* origin,
                                MIX mix, FLONG options);
BOOL APIENTRY LineTo(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, LONG x1, LONG y1, LONG x2,
                     LONG y2, RECTL* bounds, MIX mix);

}  // namespace fake_driver
