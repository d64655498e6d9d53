#include "object_kinds.h"

#include <algorithm>

namespace {

bool IsIndexedFormat(ULONG format) {
    return format == BMF_1BPP || format == BMF_4BPP || format == BMF_8BPP;
}

bool IsGrey(ULONG value) {
    const ULONG red = value & 0xFF;
    return ((value >> 8) & 0xFF) == red && ((value >> 16) & 0xFF) == red;
}

bool IsBlack(const BRUSHOBJ* brush) {
    return brush != nullptr && brush->iSolidColor == 0;
}

}  // namespace

BOOL IsGreyPaletteSource(const SURFOBJ* source, const XLATEOBJ* xlate) {
    if (source == nullptr || !IsIndexedFormat(source->iBitmapFormat)) {
        return FALSE;
    }
    if (xlate == nullptr || xlate->pulXlate == nullptr || xlate->cEntries == 0) {
        return TRUE;
    }
    return std::all_of(xlate->pulXlate, xlate->pulXlate + xlate->cEntries, IsGrey);
}

ObjectKind ImageKind(const SURFOBJ* source, const XLATEOBJ* xlate) {
    return IsGreyPaletteSource(source, xlate) ? kGreyImage : kImage;
}

ObjectKind TextKind(const BRUSHOBJ* foreground) {
    return IsBlack(foreground) ? kBlackText : kColouredText;
}

ObjectKind VectorKind(const BRUSHOBJ* brush) {
    return IsBlack(brush) ? kBlackVector : kColouredVector;
}
