#include "gdi_engine/palette.h"

#include <bit>
#include <limits>

namespace platform::gdi {
namespace {

BYTE Red(COLORREF color) {
    return color & 0xFF;
}
BYTE Green(COLORREF color) {
    return (color >> 8) & 0xFF;
}
BYTE Blue(COLORREF color) {
    return (color >> 16) & 0xFF;
}

COLORREF MakeColor(ULONG red, ULONG green, ULONG blue) {
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

COLORREF RgbColor(ULONG value) {
    return value & 0xFFFFFF;
}
COLORREF BgrColor(ULONG value) {
    return MakeColor(value >> 16, value >> 8, value);
}
ULONG RgbValue(COLORREF color) {
    return color & 0xFFFFFF;
}
ULONG BgrValue(COLORREF color) {
    return static_cast<ULONG>(Red(color)) << 16 | Green(color) << 8 | Blue(color);
}

template <typename Convert>
void ConvertEach(std::span<const ULONG> from, ULONG* to, Convert convert) {
    for (size_t i = 0; i < from.size(); ++i)
        to[i] = convert(from[i]);
}

// A field narrower than a byte comes back by repeating its bits from the top (5 bits v:
// v << 3 | v >> 2), a wider one by its top eight bits.
ULONG FieldToByte(ULONG value, ULONG mask) {
    if (mask == 0)
        return 0;
    const int width = std::popcount(mask);
    const ULONG field = (value & mask) >> std::countr_zero(mask);
    if (width >= 8)
        return field >> (width - 8);
    ULONG byte = 0;
    for (int shift = 8 - width; shift > -width; shift -= width)
        byte |= shift >= 0 ? field << shift : field >> -shift;
    return byte & 0xFF;
}

// A byte goes into a narrower field by truncation, into a wider one at its top.
ULONG ByteToField(ULONG byte, ULONG mask) {
    if (mask == 0)
        return 0;
    const int width = std::popcount(mask);
    const ULONG maximum = width >= 32 ? 0xFFFFFFFF : (1u << width) - 1;
    const ULONG field = width >= 8 ? byte << (width - 8) : byte >> (8 - width);
    return (field & maximum) << std::countr_zero(mask);
}

ULONG NearestEntry(const std::vector<ULONG>& colors, COLORREF color) {
    ULONG best = 0;
    LONG bestDistance = std::numeric_limits<LONG>::max();
    for (ULONG i = 0; i < colors.size(); ++i) {
        const LONG dr = Red(colors[i]) - Red(color);
        const LONG dg = Green(colors[i]) - Green(color);
        const LONG db = Blue(colors[i]) - Blue(color);
        const LONG distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

Palette Palette::Indexed(std::vector<ULONG> colors) {
    Palette palette(PAL_INDEXED);
    for (ULONG& color : colors)
        color &= 0xFFFFFF;
    palette.colors_ = std::move(colors);
    return palette;
}

Palette Palette::Rgb() {
    return Palette(PAL_RGB);
}

Palette Palette::Bgr() {
    return Palette(PAL_BGR);
}

Palette Palette::Bitfields(ULONG redMask, ULONG greenMask, ULONG blueMask) {
    Palette palette(PAL_BITFIELDS);
    palette.redMask_ = redMask;
    palette.greenMask_ = greenMask;
    palette.blueMask_ = blueMask;
    return palette;
}

COLORREF Palette::ColorOf(ULONG value) const {
    switch (mode_) {
        case PAL_INDEXED:
            return value < colors_.size() ? colors_[value] : 0;
        case PAL_RGB:
            return RgbColor(value);
        case PAL_BGR:
            return BgrColor(value);
        default:
            return MakeColor(FieldToByte(value, redMask_), FieldToByte(value, greenMask_),
                             FieldToByte(value, blueMask_));
    }
}

ULONG Palette::ValueOf(COLORREF color) const {
    switch (mode_) {
        case PAL_INDEXED:
            return NearestEntry(colors_, color);
        case PAL_RGB:
            return RgbValue(color);
        case PAL_BGR:
            return BgrValue(color);
        default:
            return ByteToField(Red(color), redMask_) | ByteToField(Green(color), greenMask_) |
                   ByteToField(Blue(color), blueMask_);
    }
}

void Palette::ColorsOf(std::span<const ULONG> values, COLORREF* colors) const {
    switch (mode_) {
        case PAL_RGB:
            return ConvertEach(values, colors, RgbColor);
        case PAL_BGR:
            return ConvertEach(values, colors, BgrColor);
        default:
            return ConvertEach(values, colors, [this](ULONG value) { return ColorOf(value); });
    }
}

void Palette::ValuesOf(std::span<const COLORREF> colors, ULONG* values) const {
    switch (mode_) {
        case PAL_RGB:
            return ConvertEach(colors, values, RgbValue);
        case PAL_BGR:
            return ConvertEach(colors, values, BgrValue);
        default:
            return ConvertEach(colors, values, [this](COLORREF color) { return ValueOf(color); });
    }
}

std::optional<Palette> DefaultPaletteOf(ULONG format) {
    switch (format) {
        case BMF_16BPP:
            return Palette::Bitfields(0xF800, 0x07E0, 0x001F);
        case BMF_24BPP:
        case BMF_32BPP:
            return Palette::Bgr();
        default:
            return std::nullopt;
    }
}

}  // namespace platform::gdi
