#include "side_settings.h"

#include "header_models.h"
#include "side_areas.h"

namespace {

constexpr SHORT kPortrait = 1;

bool TurnsOnceMore(const DriverDevmode& devmode, CardSide side) {
    const PrivateDevmode& priv = devmode.priv;
    if (priv.familyCode == kFamily1) {
        return true;
    }
    if (!IsFamily3Model(priv, {22, 41})) {
        return false;
    }
    return priv.imageSizeMode > 2 ||
           (priv.imageSizeMode == 2 &&
            (side == CardSide::Back || devmode.dm.dmOrientation != kPortrait));
}

}  // namespace

bool SideTurned(const DriverDevmode& devmode, CardSide side, bool landscape) {
    const PrivateDevmode& priv = devmode.priv;
    bool turned = priv.front.rotate180 != 0;
    if (side == CardSide::Back) {
        const bool own = priv.back.rotate180 != 0;
        turned = priv.familyCode != kFamily4 && landscape ? own : !own;
    }
    return TurnsOnceMore(devmode, side) ? !turned : turned;
}

void TakeSideSettings(PDEV& pdev, CardSide side) {
    const SideSettings& settings = SideOf(pdev.Devmode.priv, side);
    pdev.Side.imageBlackPanel = settings.imageBlackPanel;
    pdev.Side.sideOrientation = settings.sideOrientation;
    pdev.Side.monoHalftoning = settings.monoHalftoning;
    TakeSideAreas(pdev, side);
    if (pdev.Devmode.dm.dmFields & DM_ORIENTATION) {
        pdev.Landscape = pdev.Devmode.dm.dmOrientation != kPortrait;
    }
    pdev.Rotate180 = SideTurned(pdev.Devmode, side, pdev.Landscape != 0);
}
