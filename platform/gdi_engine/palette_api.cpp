// The Eng* services that create and delete palettes.
#include <platform_extensions.h>

#include "base/handle_table.h"
#include "gdi_engine/palette.h"

namespace platform::gdi {
namespace {

HandleTable<const Palette>& Palettes() {
    static HandleTable<const Palette> palettes;
    return palettes;
}

std::optional<Palette> PaletteOfMode(ULONG mode, ULONG count, const ULONG* colors, FLONG red,
                                     FLONG green, FLONG blue) {
    switch (mode) {
        case PAL_INDEXED:
            if (count && !colors)
                return std::nullopt;
            return Palette::Indexed(std::vector<ULONG>(colors, colors + count));
        case PAL_BITFIELDS:
            if (!red || !green || !blue)
                return std::nullopt;
            return Palette::Bitfields(red, green, blue);
        case PAL_RGB:
            return Palette::Rgb();
        case PAL_BGR:
            return Palette::Bgr();
        default:
            return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<const Palette> FindPalette(HPALETTE handle) {
    return Palettes().Find(handle);
}

}  // namespace platform::gdi

using namespace platform::gdi;

HPALETTE APIENTRY EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed,
                                   FLONG flGreen, FLONG flBlue) try {
    auto palette = PaletteOfMode(iMode, cColors, pulColors, flRed, flGreen, flBlue);
    if (!palette)
        return nullptr;
    return static_cast<HPALETTE>(
        Palettes().Add(std::make_shared<const Palette>(std::move(*palette))));
}
EXPORT_GUARD(nullptr)

BOOL APIENTRY EngDeletePalette(HPALETTE hpal) try { return Palettes().Remove(hpal) ? TRUE : FALSE; }
EXPORT_GUARD(FALSE)
