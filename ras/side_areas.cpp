#include "side_areas.h"

#include "model_table.h"

namespace {

constexpr LONG kCardHeight = 642;
constexpr LONG kTarvoCardHeight = 664;

RECTL RectangleOf(const CardArea& area, LONG cardHeight) {
    return {area.left, cardHeight - area.top - area.height, area.left + area.width,
            cardHeight - area.top};
}

bool IsEmpty(const CardArea& area) {
    return area.left == 0 && area.width == 0 && area.top == 0 && area.height == 0;
}

POINTL CardPoint(const PDEV& pdev, LONG column, LONG row) {
    return pdev.Devmode.dm.dmOrientation == DMORIENT_PORTRAIT ? POINTL{row, column}
                                                              : POINTL{column, row};
}

bool Holds(const RECTL& rectangle, POINTL point) {
    return point.x >= rectangle.left && point.x < rectangle.right && point.y >= rectangle.top &&
           point.y < rectangle.bottom;
}

}  // namespace

void TakeSideAreas(PDEV& pdev, CardSide side) {
    PrivateDevmode& priv = pdev.Devmode.priv;
    const LONG cardHeight = priv.familyCode == kFamily4 ? kTarvoCardHeight : kCardHeight;
    const SideSettings& settings = SideOf(priv, side);
    pdev.ResinAreaCount = 0;
    if (settings.resinAreaCount <= kResinAreaSlots) {
        for (int i = 0; i < settings.resinAreaCount; ++i) {
            if (!IsEmpty(settings.resinAreas[i])) {
                pdev.ResinAreas[pdev.ResinAreaCount++] =
                    RectangleOf(settings.resinAreas[i], cardHeight);
            }
        }
    }
    const CorrectionSettings& correction = CorrectionOf(priv, side);
    pdev.ColourAreaCount = 0;
    if (correction.correctionAreaCount <= kCorrectionAreaSlots) {
        for (int i = 0; i < correction.correctionAreaCount; ++i) {
            const CorrectionArea& area = correction.correctionAreas[i];
            pdev.ColourAreas[pdev.ColourAreaCount++] = {area.colourChoice,
                                                        RectangleOf(area.area, cardHeight)};
        }
    }
}

bool InKArea(const PDEV& pdev, LONG column, LONG row) {
    const POINTL point = CardPoint(pdev, column, row);
    for (int i = 0; i < pdev.ResinAreaCount; ++i) {
        if (Holds(pdev.ResinAreas[i], point)) {
            return true;
        }
    }
    return false;
}

LONG InColourArea(const PDEV& pdev, LONG column, LONG row) {
    const POINTL point = CardPoint(pdev, column, row);
    for (int i = 0; i < pdev.ColourAreaCount; ++i) {
        if (Holds(pdev.ColourAreas[i].rect, point)) {
            return pdev.ColourAreas[i].colourMatchMode;
        }
    }
    return -1;
}
