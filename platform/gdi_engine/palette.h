// Palettes: how the pixel values of a surface stand for colours. A colour is a COLORREF,
// 0x00BBGGRR (red in the low byte); indexed palettes keep their entries in the same layout.
//
// For the application side:
//   Palette::Indexed(colors), Rgb(), Bgr(), Bitfields(red, green, blue)
//   FindPalette(hpal)        the palette behind a handle from EngCreatePalette
//   DefaultPaletteOf(format) the palette assumed for a bitmap that comes without one
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <winddi.h>

namespace platform::gdi {

class Palette {
public:
    static Palette Indexed(std::vector<ULONG> colors);
    // Pixel value 0x00BBGGRR: in a 24-bit pixel byte 0 is red.
    static Palette Rgb();
    // Pixel value 0x00RRGGBB: in a 24-bit pixel byte 0 is blue.
    static Palette Bgr();
    static Palette Bitfields(ULONG redMask, ULONG greenMask, ULONG blueMask);

    ULONG Mode() const { return mode_; }
    const std::vector<ULONG>& Colors() const { return colors_; }
    ULONG RedMask() const { return redMask_; }
    ULONG GreenMask() const { return greenMask_; }
    ULONG BlueMask() const { return blueMask_; }

    // The colour of a pixel value; black for an index past the entries.
    COLORREF ColorOf(ULONG value) const;
    // The pixel value of a colour: for an indexed palette the nearest entry (the lowest index
    // among equals).
    ULONG ValueOf(COLORREF color) const;
    // The same for a run of values or colours, each in place of the other.
    void ColorsOf(std::span<const ULONG> values, COLORREF* colors) const;
    void ValuesOf(std::span<const COLORREF> colors, ULONG* values) const;

    bool operator==(const Palette&) const = default;

private:
    explicit Palette(ULONG mode) : mode_(mode) {}

    ULONG mode_;
    std::vector<ULONG> colors_;
    ULONG redMask_ = 0;
    ULONG greenMask_ = 0;
    ULONG blueMask_ = 0;
};

// PAL_BGR for 24 and 32 bpp, 5-6-5 bit fields for 16 bpp, nothing for indexed formats.
std::optional<Palette> DefaultPaletteOf(ULONG format);

std::shared_ptr<const Palette> FindPalette(HPALETTE handle);

}  // namespace platform::gdi
