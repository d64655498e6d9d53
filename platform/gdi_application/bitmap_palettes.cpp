#include "gdi_application/bitmap_palettes.h"

namespace platform::gdi {
namespace {

constexpr ULONG kVgaColors[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

std::vector<ULONG> ThreeThreeTwoLevels() {
    std::vector<ULONG> colors;
    for (ULONG i = 0; i < 256; ++i) {
        const ULONG red = (i >> 5) * 255 / 7;
        const ULONG green = ((i >> 2) & 7) * 255 / 7;
        const ULONG blue = (i & 3) * 255 / 3;
        colors.push_back(red | green << 8 | blue << 16);
    }
    return colors;
}

}  // namespace

std::vector<ULONG> DefaultColorTable(ULONG format) {
    switch (format) {
        case BMF_1BPP:
            return {0x000000, 0xFFFFFF};
        case BMF_4BPP:
            return {std::begin(kVgaColors), std::end(kVgaColors)};
        case BMF_8BPP:
            return ThreeThreeTwoLevels();
        default:
            return {};
    }
}

Palette DeviceBitmapPalette(ULONG format) {
    if (const auto palette = DefaultPaletteOf(format))
        return *palette;
    return Palette::Indexed(DefaultColorTable(format));
}

}  // namespace platform::gdi
