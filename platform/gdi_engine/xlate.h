// Colour translations (XLATEOBJ) between the palettes of a source and a destination.
//
// For the application side:
//   MakeXlate(source, destination)       translates each source value to the destination
//                                         value of the same (or nearest) colour
//   MakeXlateToMono(source, background)  to a 1 bpp destination: the background colour
//                                         becomes 1, every other colour 0
// Every XLATEOBJ that reaches the engine comes from these builders.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <winddi.h>

#include "gdi_engine/palette.h"

namespace platform::gdi {

class Xlate : public XLATEOBJ {
public:
    Xlate(const Palette& source, const Palette& destination,
          std::optional<COLORREF> monoBackground);
    Xlate(const Xlate&) = delete;
    Xlate& operator=(const Xlate&) = delete;

    ULONG Translate(ULONG value) const;
    const Palette& Source() const { return source_; }
    const Palette& Destination() const { return destination_; }
    bool ToMono() const { return monoBackground_.has_value(); }

private:
    ULONG TranslateColor(ULONG value) const;

    Palette source_;
    Palette destination_;
    std::optional<COLORREF> monoBackground_;
    std::vector<ULONG> table_;
};

std::unique_ptr<Xlate> MakeXlate(const Palette& source, const Palette& destination);
std::unique_ptr<Xlate> MakeXlateToMono(const Palette& source, COLORREF background);

// The builder's object behind an XLATEOBJ; null for none.
const Xlate* AsXlate(const XLATEOBJ* xlate);

// The colours behind pixel values on both sides of a translation: the XLATEOBJ's palettes, or
// without one the formats' own (DefaultPaletteOf); nothing when a side has none.
struct ColorSides {
    Palette source;
    Palette destination;
};
std::optional<ColorSides> ColorSidesOf(XLATEOBJ* xlate, ULONG sourceFormat,
                                       ULONG destinationFormat);

}  // namespace platform::gdi
