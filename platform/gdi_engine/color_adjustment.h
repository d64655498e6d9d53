// The colour adjustment (COLORADJUSTMENT) that halftoned stretching applies to every colour.
// docs/gdi-engine.md gives the rule step by step.
#pragma once

#include <array>
#include <span>

#include <windows.h>

namespace platform::gdi {

class ColorAdjustment {
public:
    // Null, or a record whose caSize is not its size, leaves colours unchanged; values
    // outside their documented ranges are taken at the nearest limit.
    explicit ColorAdjustment(const COLORADJUSTMENT* settings);

    COLORREF Apply(COLORREF color) const;
    void Apply(std::span<COLORREF> colors) const;

private:
    // Clamps a channel, applies CA_NEGATIVE and rounds it to a byte.
    BYTE Finished(double c) const;
    COLORREF FromTables(COLORREF color) const;

    bool identity_ = true;
    bool separable_ = false;  // channelCurves_ hold the finished bytes
    std::array<std::array<BYTE, 256>, 3> channelCurves_{};
    double colorfulness_ = 0;
    double tint_ = 0;
    bool negative_ = false;
};

}  // namespace platform::gdi
