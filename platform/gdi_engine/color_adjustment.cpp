#include "gdi_engine/color_adjustment.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {
namespace {

double Clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

double Limited(int value, int low, int high) {
    return std::clamp(value, low, high);
}

BYTE ToByte(double value) {
    return static_cast<BYTE>(std::lround(Clamp01(value) * 255));
}

bool IsNeutral(const COLORADJUSTMENT& ca) {
    return ca.caFlags == 0 && ca.caRedGamma == 10000 && ca.caGreenGamma == 10000 &&
           ca.caBlueGamma == 10000 && ca.caReferenceBlack == 0 && ca.caReferenceWhite == 10000 &&
           ca.caContrast == 0 && ca.caBrightness == 0 && ca.caColorfulness == 0 &&
           ca.caRedGreenTint == 0;
}

// Reference black and white, log filter, gamma, contrast and brightness of one channel.
std::array<BYTE, 256> ChannelCurve(const COLORADJUSTMENT& ca, WORD gamma) {
    const double black =
        Limited(ca.caReferenceBlack, REFERENCE_BLACK_MIN, REFERENCE_BLACK_MAX) / 10000;
    const double white =
        Limited(ca.caReferenceWhite, REFERENCE_WHITE_MIN, REFERENCE_WHITE_MAX) / 10000;
    const double exponent = 10000 / Limited(gamma, RGB_GAMMA_MIN, RGB_GAMMA_MAX);
    const double contrast = Limited(ca.caContrast, COLOR_ADJ_MIN, COLOR_ADJ_MAX) / 100;
    const double brightness = Limited(ca.caBrightness, COLOR_ADJ_MIN, COLOR_ADJ_MAX) / 200;
    std::array<BYTE, 256> curve{};
    for (int i = 0; i < 256; ++i) {
        double c = Clamp01((i / 255.0 - black) / (white - black));
        if (ca.caFlags & CA_LOG_FILTER)
            c = std::log10(1 + 9 * c);
        c = std::pow(c, exponent);
        c = 0.5 + (c - 0.5) * (1 + contrast);
        curve[i] = ToByte(c + brightness);
    }
    return curve;
}

}  // namespace

ColorAdjustment::ColorAdjustment(const COLORADJUSTMENT* settings) {
    if (!settings || settings->caSize != sizeof(COLORADJUSTMENT) || IsNeutral(*settings))
        return;
    const COLORADJUSTMENT& ca = *settings;
    identity_ = false;
    channelCurves_ = {ChannelCurve(ca, ca.caRedGamma), ChannelCurve(ca, ca.caGreenGamma),
                      ChannelCurve(ca, ca.caBlueGamma)};
    colorfulness_ = Limited(ca.caColorfulness, COLOR_ADJ_MIN, COLOR_ADJ_MAX) / 100;
    tint_ = Limited(ca.caRedGreenTint, COLOR_ADJ_MIN, COLOR_ADJ_MAX) / 1000;
    negative_ = ca.caFlags & CA_NEGATIVE;
    // Without colourfulness the channels do not mix, and the whole rule becomes one table per
    // channel. The per-pixel rule's rounding could give another byte only for a value exactly
    // halfway between two bytes, which within these ranges only a tint at its limit makes.
    separable_ = colorfulness_ == 0 && std::abs(ca.caRedGreenTint) < COLOR_ADJ_MAX;
    if (separable_) {
        const std::array<double, 3> tints{tint_, -tint_, 0};
        for (int channel = 0; channel < 3; ++channel) {
            for (BYTE& value : channelCurves_[channel])
                value = Finished(value / 255.0 + tints[channel]);
        }
    }
}

BYTE ColorAdjustment::Finished(double c) const {
    c = Clamp01(c);
    return ToByte(negative_ ? 1 - c : c);
}

COLORREF ColorAdjustment::Apply(COLORREF color) const {
    if (identity_)
        return color;
    if (separable_)
        return FromTables(color);
    std::array<double, 3> rgb{};
    for (int channel = 0; channel < 3; ++channel) {
        rgb[channel] = channelCurves_[channel][(color >> (8 * channel)) & 0xFF] / 255.0;
    }
    const double luminance = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
    for (double& c : rgb)
        c = luminance + (c - luminance) * (1 + colorfulness_);
    rgb[0] += tint_;
    rgb[1] -= tint_;
    COLORREF adjusted = 0;
    for (int channel = 0; channel < 3; ++channel)
        adjusted |= static_cast<COLORREF>(Finished(rgb[channel])) << (8 * channel);
    return adjusted;
}

void ColorAdjustment::Apply(std::span<COLORREF> colors) const {
    if (identity_)
        return;
    for (COLORREF& color : colors)
        color = separable_ ? FromTables(color) : Apply(color);
}

COLORREF ColorAdjustment::FromTables(COLORREF color) const {
    return channelCurves_[0][color & 0xFF] | channelCurves_[1][(color >> 8) & 0xFF] << 8 |
           channelCurves_[2][(color >> 16) & 0xFF] << 16;
}

}  // namespace platform::gdi
