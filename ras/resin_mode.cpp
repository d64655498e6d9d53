#include "resin_mode.h"

#include "model_table.h"
#include "printer_data.h"

namespace {

bool HasResinOnlyRibbon(const PDEV& pdev) {
    return ReadPrinterValue(pdev, kValueColourLength) == 0 &&
           ReadPrinterValue(pdev, kValueResinLength) != 0;
}

}  // namespace

SHORT EffectiveResinMode(PDEV& pdev, CardSide side) {
    PrivateDevmode& priv = pdev.Devmode.priv;
    if (priv.familyCode == kFamily3 && priv.dynamicUiOff == 0 && HasResinOnlyRibbon(pdev)) {
        return kResinOnly;
    }
    return ColourFormatOf(priv, side);
}
