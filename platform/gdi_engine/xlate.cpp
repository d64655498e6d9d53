#include "gdi_engine/xlate.h"

#include <algorithm>
#include <atomic>

#include <platform_extensions.h>

namespace platform::gdi {
namespace {

ULONG NextUniqueness() {
    static std::atomic<ULONG> next{1};
    return next++;
}

Palette MonoPalette() {
    return Palette::Indexed({0x000000, 0xFFFFFF});
}

}  // namespace

Xlate::Xlate(const Palette& source, const Palette& destination,
             std::optional<COLORREF> monoBackground)
    : XLATEOBJ{}, source_(source), destination_(destination), monoBackground_(monoBackground) {
    iUniq = NextUniqueness();
    iSrcType = static_cast<USHORT>(source.Mode());
    iDstType = static_cast<USHORT>(destination.Mode());
    if (monoBackground_)
        flXlate |= XO_TO_MONO;
    if (!monoBackground_ && source == destination) {
        flXlate |= XO_TRIVIAL;
    } else if (source.Mode() == PAL_INDEXED) {
        for (ULONG i = 0; i < source.Colors().size(); ++i)
            table_.push_back(TranslateColor(i));
        flXlate |= XO_TABLE;
        cEntries = static_cast<ULONG>(table_.size());
        pulXlate = table_.data();
    }
}

ULONG Xlate::Translate(ULONG value) const {
    if (flXlate & XO_TRIVIAL)
        return value;
    if ((flXlate & XO_TABLE) && value < table_.size())
        return table_[value];
    return TranslateColor(value);
}

ULONG Xlate::TranslateColor(ULONG value) const {
    const COLORREF color = source_.ColorOf(value);
    if (monoBackground_)
        return color == (*monoBackground_ & 0xFFFFFF) ? 1 : 0;
    return destination_.ValueOf(color);
}

std::unique_ptr<Xlate> MakeXlate(const Palette& source, const Palette& destination) {
    return std::make_unique<Xlate>(source, destination, std::nullopt);
}

std::unique_ptr<Xlate> MakeXlateToMono(const Palette& source, COLORREF background) {
    return std::make_unique<Xlate>(source, MonoPalette(), background);
}

const Xlate* AsXlate(const XLATEOBJ* xlate) {
    return static_cast<const Xlate*>(xlate);
}

std::optional<ColorSides> ColorSidesOf(XLATEOBJ* xlate, ULONG sourceFormat,
                                       ULONG destinationFormat) {
    if (xlate)
        return ColorSides{AsXlate(xlate)->Source(), AsXlate(xlate)->Destination()};
    const auto source = DefaultPaletteOf(sourceFormat);
    const auto destination = DefaultPaletteOf(destinationFormat);
    if (!source || !destination)
        return std::nullopt;
    return ColorSides{*source, *destination};
}

}  // namespace platform::gdi

using namespace platform::gdi;

ULONG APIENTRY XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor) try {
    return pxlo ? AsXlate(pxlo)->Translate(iColor) : iColor;
}
EXPORT_GUARD(0)

ULONG APIENTRY XLATEOBJ_cGetPalette(XLATEOBJ* pxlo, ULONG iPal, ULONG cPal, ULONG* pPal) try {
    if (!pxlo)
        return 0;
    const Xlate* xlate = AsXlate(pxlo);
    const bool ofSource = iPal == XO_SRCPALETTE || iPal == XO_SRCBITFIELDS;
    const Palette& palette = ofSource ? xlate->Source() : xlate->Destination();
    std::vector<ULONG> entries = palette.Colors();
    if (palette.Mode() == PAL_BITFIELDS) {
        entries = {palette.RedMask(), palette.GreenMask(), palette.BlueMask()};
    }
    if (!pPal)
        return static_cast<ULONG>(entries.size());
    const ULONG copied = std::min<ULONG>(cPal, static_cast<ULONG>(entries.size()));
    std::copy_n(entries.begin(), copied, pPal);
    return copied;
}
EXPORT_GUARD(0)
