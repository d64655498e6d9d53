// Brushes (BRUSHOBJ) realised for a destination: their pixel values are already in the
// destination's format.
//
// For the application side:
//   Brush::Solid(value, color)                    one pixel value; color is the brush's RGB
//   Brush::Pattern(pattern, xlate)                the pixels of a pattern bitmap, each
//                                                 translated through xlate (may be null)
//   Brush::Hatched(hatch, foreValue, backValue)   an 8 x 8 hatch: its lines are foreground
//                                                 pixels, the rest background pixels, so that
//                                                 a mix's background code (transparent
//                                                 background: R2_NOP) applies to the rest
// Drivers may also pass a BRUSHOBJ of their own with a solid colour (iSolidColor).
#pragma once

#include <memory>
#include <vector>

#include <winddi.h>

namespace platform::gdi {

// The hatch styles in the order of their HS_* numbers.
enum class Hatch { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

class Brush : public BRUSHOBJ {
public:
    static std::unique_ptr<Brush> Solid(ULONG value, COLORREF color);
    static std::unique_ptr<Brush> Pattern(const SURFOBJ& pattern, XLATEOBJ* xlate);
    static std::unique_ptr<Brush> Hatched(Hatch hatch, ULONG foreValue, ULONG backValue);
    ~Brush();
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    // The RGB colour of a solid brush; 0xFFFFFFFF for a pattern.
    COLORREF Color() const { return color_; }
    PVOID AllocateRealization(ULONG bytes);
    void ReadRow(POINTL origin, LONG x, LONG y, LONG count, ULONG* values, BYTE* foreground) const;

private:
    Brush();

    COLORREF color_ = 0xFFFFFFFF;
    LONG width_ = 1;
    LONG height_ = 1;
    std::vector<ULONG> pattern_;
    std::vector<BYTE> foreground_;  // per pattern pixel, 1 for a hatch line; empty: all 1
    std::vector<BYTE> realization_;
};

// False for a pattern brush that the engine did not make.
bool IsUsableBrush(const BRUSHOBJ& brush);
// True for a brush of one pixel value (iSolidColor).
bool IsSolidBrush(const BRUSHOBJ& brush);

// The brush's values for `count` target pixels of scan line y from x on, with the pattern's
// first pixel at `origin`; `foreground` (optional) receives 1 where the brush's foreground
// lies. The brush must be usable.
void ReadBrushRow(const BRUSHOBJ& brush, POINTL origin, LONG x, LONG y, LONG count, ULONG* values,
                  BYTE* foreground);

}  // namespace platform::gdi
