#include "drawing_hooks.h"

#include <string>

#include "driver_state.h"

namespace fake_driver {
namespace {

// "String indices=<0|1> original=<0|1> charset=<n> truetype=<0|1> glyphs=<handles>": how the
// engine hands a string and its font to the driver.
std::string StringNote(STROBJ* string, FONTOBJ* font) {
    std::string glyphs;
    ULONG count = 0;
    GLYPHPOS* positions = nullptr;
    STROBJ_vEnumStart(string);
    STROBJ_bEnum(string, &count, &positions);
    for (ULONG i = 0; i < count; ++i) {
        if (i)
            glyphs += ',';
        glyphs += std::to_string(positions[i].hg);
    }
    STROBJ_vEnumStart(string);
    const IFIMETRICS* description = FONTOBJ_pifi(font);
    return "String indices=" + std::to_string((string->flAccel & SO_GLYPHINDEX_TEXTOUT) != 0) +
           " original=" + std::to_string(string->pwszOrg != nullptr) +
           " charset=" + std::to_string(description ? description->jWinCharSet : -1) +
           " truetype=" + std::to_string((font->flFontType & FO_TYPE_TRUETYPE) != 0) +
           " glyphs=" + glyphs;
}

}  // namespace

BOOL APIENTRY BitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                     XLATEOBJ* xlate, RECTL* area, POINTL* sourcePoint, POINTL* maskPoint,
                     BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) {
    Note("DrvBitBlt rop=" + Hex(rop4) +
         " source=" + (source ? std::to_string(source->iBitmapFormat) : std::string("none")));
    return EngBitBlt(target, source, mask, clip, xlate, area, sourcePoint, maskPoint, brush,
                     brushOrigin, rop4);
}

BOOL APIENTRY CopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                       RECTL* area, POINTL* sourcePoint) {
    Note("DrvCopyBits source=" + std::to_string(source->iBitmapFormat));
    return EngCopyBits(target, source, clip, xlate, area, sourcePoint);
}

BOOL APIENTRY StretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                         XLATEOBJ* xlate, COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin,
                         RECTL* to, RECTL* from, POINTL* maskPoint, ULONG mode) {
    Note("DrvStretchBlt mode=" + std::to_string(mode) +
         " source=" + std::to_string(source->iBitmapFormat) +
         " adjustment=" + std::to_string(adjustment ? adjustment->caContrast : -999));
    return EngStretchBlt(target, source, mask, clip, xlate, adjustment, halftoneOrigin, to, from,
                         maskPoint, mode);
}

BOOL APIENTRY TextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                      RECTL* opaque, BRUSHOBJ* fore, BRUSHOBJ* back, POINTL* origin, MIX mix) {
    Note("DrvTextOut glyphs=" + std::to_string(string->cGlyphs) +
         " fore=" + Hex(fore->iSolidColor) + " opaque=" + std::to_string(opaque != nullptr));
    Note(StringNote(string, font));
    return EngTextOut(surface, string, font, clip, extra, opaque, fore, back, origin, mix);
}

BOOL APIENTRY Paint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* origin, MIX mix) {
    Note("DrvPaint");
    return EngPaint(surface, clip, brush, origin, mix);
}

BOOL APIENTRY StrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                         BRUSHOBJ* brush, POINTL* origin, LINEATTRS* line, MIX mix) {
    Note("DrvStrokePath geometric=" + std::to_string((line->fl & LA_GEOMETRIC) != 0));
    return EngStrokePath(surface, path, clip, xform, brush, origin, line, mix);
}

BOOL APIENTRY FillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                       POINTL* origin, MIX mix, FLONG options) {
    Note("DrvFillPath");
    return EngFillPath(surface, path, clip, brush, origin, mix, options);
}

BOOL APIENTRY StrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                BRUSHOBJ* stroke, LINEATTRS* line, BRUSHOBJ* fill, POINTL* origin,
                                MIX mix, FLONG options) {
    Note("DrvStrokeAndFillPath");
    return EngStrokeAndFillPath(surface, path, clip, xform, stroke, line, fill, origin, mix,
                                options);
}

BOOL APIENTRY LineTo(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, LONG x1, LONG y1, LONG x2,
                     LONG y2, RECTL* bounds, MIX mix) {
    Note("DrvLineTo " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) +
         "," + std::to_string(y2));
    return EngLineTo(surface, clip, brush, x1, y1, x2, y2, bounds, mix);
}

}  // namespace fake_driver
