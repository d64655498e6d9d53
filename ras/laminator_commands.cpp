#include "laminator_commands.h"

#include "header_commands.h"
#include "panel_records.h"

namespace {

// laminateSides: 0 none, 1 front, 2 back, 3 both.
struct EjectAndLaminate {
    DWORD ess;
    DWORD lam;
};

EjectAndLaminate LaminateOnly(SHORT mode) {
    switch (mode) {
        case 1:
            return {1, 1};
        case 2:
            return {2, 2};
        case 3:
            return {2, 3};
        default:
            return {1, 0};
    }
}

EjectAndLaminate WithPrinting(const PDEV& pdev, SHORT mode) {
    const bool backInked =
        pdev.Devmode.priv.duplexMode == 1 && PanelPresenceMask(pdev, CardSide::Back);
    const DWORD startLam = backInked ? 8 : 4;
    const DWORD bothSidesEss = backInked ? 1 : 2;
    switch (mode) {
        case 0:
            return {backInked ? 2u : 1u, startLam};
        case 1:
            return {1, startLam + 1};
        case 2:
            return {2, startLam + 2};
        case 3:
            return {bothSidesEss, startLam + 3};
        default:
            return {1, 0};
    }
}

}  // namespace

void WriteLaminatorCommands(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const EjectAndLaminate group = priv.laminateOnly ? LaminateOnly(priv.laminateSides)
                                                     : WithPrinting(pdev, priv.laminateSides);
    AppendCommand(pdev, "ESS%u,", group.ess);
    AppendCommand(pdev, "LAM%u,", group.lam);
    const WORD* settings = priv.laminatorSettings;
    AppendCommand(pdev, "LAM_DEG%u,", settings[0]);
    AppendCommand(pdev, "LAM_SPD%u,", settings[1]);
    AppendCommand(pdev, "LAM_DLY%u,", settings[2]);
    AppendCommand(pdev, "LAM_LEN%u,", settings[3]);
    AppendCommand(pdev, "LAM_STA%i,", static_cast<SHORT>(settings[4]));
    AppendCommand(pdev, "LAM_END%u,", settings[5]);
    AppendCommand(pdev, "LAM_FLM%u,", settings[6] == 0 ? 1u : 0u);
}
