// The image part of the header: how the side is printed and which panels follow.
#include "header_commands.h"
#include "header_models.h"
#include "header_sections.h"
#include "panel_records.h"
#include "resin_mode.h"

namespace {

constexpr int kStandardCardLengthDots = 1026;

void WriteSlowPrinting(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    if (priv.familyCode == kFamily1) {
        AppendLiteral(pdev, "RT2,");
        AppendCommand(pdev, "SLW%s,", OnOff(priv.saffrelPrinting));
    } else if (IsSpeedExemptModel(priv)) {
        AppendCommand(pdev, "SLW%s,", OnOff(priv.printSpeed != 0));
    }
}

// Models that print cards of their own length: the length mode and the length in dots.
void WriteCardLength(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const bool family1 = priv.familyCode == kFamily1 && priv.modelCode == 1;
    if (!family1 && !IsFamily3Model(priv, {22, 41})) {
        return;
    }
    const SHORT mode = priv.imageSizeMode;
    const int lengthMode = mode <= 1 ? 0 : mode == 2 ? 1 : 2;
    int length = kStandardCardLengthDots;
    if (mode != 0) {
        length =
            family1 ? pdev.PageWidthDots : static_cast<SHORT>(priv.cardLength * 300 / 254.0 + 0.5);
    }
    AppendCommand(pdev, "XLI%d:%d,", lengthMode, length);
}

// The panels of a side by its colour format: composite colour, colour and K, K only.
const char* PanelWord(SHORT colourFormat) {
    return colourFormat == 0 ? "BGR" : colourFormat == 1 ? "BGRK" : "K";
}

const char* BackPanelsWord(PDEV& pdev) {
    const bool overcoat = pdev.Devmode.priv.back.overcoat != 0;
    const bool inked = PanelPresenceMask(pdev, CardSide::Back) != 0;
    const SHORT format = EffectiveResinMode(pdev, CardSide::Back);
    if (!inked) {
        return overcoat ? "O" : nullptr;
    }
    if (overcoat) {
        return format == 0 ? "CO" : format == 1 ? "CKO" : "KO";
    }
    return format == 0 ? "C" : format == 1 ? "CK" : "K";
}

void WriteFrontPanels(PDEV& pdev) {
    if (pdev.FrontHeld) {
        if (const char* back = BackPanelsWord(pdev)) {
            AppendCommand(pdev, "BAC%s,", back);
        }
    }
    AppendCommand(pdev, "PAG%u,", 1u);
    const bool inked = PanelPresenceMask(pdev, CardSide::Front) != 0;
    AppendCommand(pdev, "IMF%s,",
                  inked ? PanelWord(EffectiveResinMode(pdev, CardSide::Front)) : "K");
}

void WriteBackPanels(PDEV& pdev) {
    if (PanelPresenceMask(pdev, CardSide::Back) == 0) {
        return;
    }
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const bool backOnly = priv.familyCode == kFamily3 && priv.duplexMode == 2;
    AppendCommand(pdev, "PAG%u,", backOnly ? 1u : 2u);
    AppendCommand(pdev, "IMF%s,", PanelWord(EffectiveResinMode(pdev, CardSide::Back)));
}

}  // namespace

void WriteImageCommands(PDEV& pdev, CardSide side) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    WriteSlowPrinting(pdev);
    WriteCardLength(pdev);
    if (priv.familyCode == kFamily1 || IsFamily2Model5(priv) || priv.familyCode == kFamily3) {
        AppendCommand(pdev, "DPX%s,", OnOff(pdev.FrontHeld));
    }
    if (side == CardSide::Front) {
        WriteFrontPanels(pdev);
    } else {
        WriteBackPanels(pdev);
    }
    AppendLiteral(pdev, "XCO0,YCO0,");
    AppendCommand(pdev, "WID%u,HGT%u,", static_cast<unsigned>(pdev.PageWidthDots),
                  static_cast<unsigned>(pdev.PageHeightDots));
}
