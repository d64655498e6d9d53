#include "page_halftone.h"

#include "model_table.h"

namespace {

constexpr SHORT kWarmerColours = 1;
constexpr SHORT kDaylightColours = 2;
constexpr WORD kWarmerGammaBelow = 60159;
constexpr WORD kWarmerGammaStep = 5376;
constexpr WORD kDaylightGammaBelow = 60535;
constexpr WORD kDaylightGammaStep = 5000;
constexpr WORD kDaylightIlluminant = 4;
constexpr WORD kReferenceBlackAtMost = 65024;
constexpr WORD kReferenceBlackStep = 512;

void LiftGammas(COLORADJUSTMENT& adjustment, WORD below, WORD step) {
    for (WORD* gamma :
         {&adjustment.caRedGamma, &adjustment.caGreenGamma, &adjustment.caBlueGamma}) {
        if (*gamma < below) {
            *gamma = static_cast<WORD>(*gamma + step);
        }
    }
}

}  // namespace

COLORADJUSTMENT PageColourAdjustment(const PrivateDevmode& priv, const COLORADJUSTMENT& job) {
    COLORADJUSTMENT adjustment = job;
    if (priv.familyCode == kFamily4) {
        return adjustment;
    }
    if (priv.colourCorrection == kWarmerColours) {
        LiftGammas(adjustment, kWarmerGammaBelow, kWarmerGammaStep);
    } else if (priv.colourCorrection == kDaylightColours) {
        adjustment.caIlluminantIndex = kDaylightIlluminant;
        if (adjustment.caReferenceBlack <= kReferenceBlackAtMost) {
            adjustment.caReferenceBlack =
                static_cast<WORD>(adjustment.caReferenceBlack + kReferenceBlackStep);
        }
        LiftGammas(adjustment, kDaylightGammaBelow, kDaylightGammaStep);
    }
    return adjustment;
}

bool HalftonePage(const PDEV& pdev, SURFOBJ& page) {
    if (pdev.HalftoneInfo == nullptr) {
        return false;
    }
    COLORADJUSTMENT adjustment =
        PageColourAdjustment(pdev.Devmode.priv, pdev.HalftoneInfo->colorAdjustment);
    RECTL whole{0, 0, page.sizlBitmap.cx, page.sizlBitmap.cy};
    POINTL origin{0, 0};
    return EngStretchBlt(&page, &page, nullptr, nullptr, nullptr, &adjustment, &origin, &whole,
                         &whole, nullptr, HALFTONE) != FALSE;
}
