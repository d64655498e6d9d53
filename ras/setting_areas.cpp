#include "setting_areas.h"

#include <algorithm>
#include <iterator>

#include <windows.h>

#include "card_bounds.h"
#include "model_table.h"

namespace {

constexpr DWORD kOvercoatAreaKind = 0;
constexpr DWORD kHighestOvercoatKind = 1;
constexpr DWORD kHighestOvercoatIndex = 1;
constexpr SHORT kUserDefinedHoles = 5;
constexpr LONG kHighestChoiceTarvo = 5;
constexpr LONG kHighestChoice = 8;

// The rectangle of the four words from w`first` on, moved into the card; nothing when one of
// them is negative.
std::optional<CardArea> AreaOf(const PDEV& pdev, const SettingRequest& request, int first) {
    CardArea area{request.W(first), request.W(first + 1), request.W(first + 2),
                  request.W(first + 3)};
    if (area.left < 0 || area.width < 0 || area.top < 0 || area.height < 0)
        return std::nullopt;
    KeepInsideCard(area, CardBoundsOf(pdev.Devmode.priv.familyCode));
    return area;
}

bool AnyCoordinate(const CardArea (&areas)[2]) {
    return std::any_of(std::begin(areas), std::end(areas), [](const CardArea& area) {
        return area.left != 0 || area.width != 0 || area.top != 0 || area.height != 0;
    });
}

bool IsOvercoatSlot(const SettingRequest& request) {
    return SideNamed(request.W(1)) && AtMost(request.W(2), kHighestOvercoatKind) &&
           AtMost(request.W(3), kHighestOvercoatIndex);
}

bool IsResinSlot(const SettingRequest& request) {
    return SideNamed(request.W(1)) && AtMost(request.W(2), kResinAreaSlots - 1);
}

bool IsCorrectionSlot(const SettingRequest& request) {
    return SideNamed(request.W(1)) && AtMost(request.W(2), kCorrectionAreaSlots - 1);
}

SideSettings& SideOfRequest(PDEV& pdev, const SettingRequest& request) {
    return SideOf(pdev.Devmode.priv, *SideNamed(request.W(1)));
}

}  // namespace

LONG SetOvercoatArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    const std::optional<CardArea> area = AreaOf(pdev, request, 4);
    if (!IsOvercoatSlot(request) || !area)
        return RefuseSetting();
    SideSettings& side = SideOfRequest(pdev, request);
    if (static_cast<DWORD>(request.W(2)) == kOvercoatAreaKind) {
        side.overcoatAreas[request.W(3)] = *area;
        side.overcoatAreasOn = AnyCoordinate(side.overcoatAreas) ? 1 : 0;
    } else {
        side.overcoatHoles[request.W(3)] = *area;
        side.overcoatHoleType = AnyCoordinate(side.overcoatHoles) ? kUserDefinedHoles : 0;
    }
    return kSettingDone;
}

// Zero while the side's overcoat areas, or its user holes, are off.
LONG GetOvercoatArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&, BYTE* answer) {
    if (!IsOvercoatSlot(request))
        return RefuseSetting();
    const SideSettings& side = SideOfRequest(pdev, request);
    const bool areas = static_cast<DWORD>(request.W(2)) == kOvercoatAreaKind;
    const bool on = areas ? side.overcoatAreasOn != 0 : side.overcoatHoleType == kUserDefinedHoles;
    const CardArea& area =
        areas ? side.overcoatAreas[request.W(3)] : side.overcoatHoles[request.W(3)];
    AnswerRecord(answer, on ? area : CardArea{});
    return kSettingDone;
}

LONG SetResinArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    const std::optional<CardArea> area = AreaOf(pdev, request, 3);
    if (!IsResinSlot(request) || !area)
        return RefuseSetting();
    SideOfRequest(pdev, request).resinAreas[request.W(2)] = *area;
    return kSettingDone;
}

LONG GetResinArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&, BYTE* answer) {
    if (!IsResinSlot(request))
        return RefuseSetting();
    AnswerRecord(answer, SideOfRequest(pdev, request).resinAreas[request.W(2)]);
    return kSettingDone;
}

LONG SetEraseArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    const std::optional<CardArea> area = AreaOf(pdev, request, 1);
    if (!area)
        return RefuseSetting();
    pdev.Devmode.priv.eraseArea = *area;
    return kSettingDone;
}

LONG GetEraseArea(PDEV& pdev, const SettingRequest&, const FieldSetting&, BYTE* answer) {
    AnswerRecord(answer, pdev.Devmode.priv.eraseArea);
    return kSettingDone;
}

LONG SetCorrectionArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    const std::optional<CardArea> area = AreaOf(pdev, request, 4);
    const LONG highestChoice =
        IsTarvoModel(pdev.Devmode.priv.modelCode) ? kHighestChoiceTarvo : kHighestChoice;
    if (!IsCorrectionSlot(request) || !AtMost(request.W(3), highestChoice) || !area)
        return RefuseSetting();
    const CardSide side = *SideNamed(request.W(1));
    CorrectionArea& record = CorrectionOf(pdev.Devmode.priv, side).correctionAreas[request.W(2)];
    record.colourChoice = static_cast<SHORT>(request.W(3));
    record.area = *area;
    return kSettingDone;
}

LONG GetCorrectionArea(PDEV& pdev, const SettingRequest& request, const FieldSetting&,
                       BYTE* answer) {
    OutputDebugStringW(u" GetColourArea     >>>>>>>>>>\n\r");
    if (!IsCorrectionSlot(request))
        return RefuseSetting();
    const CardSide side = *SideNamed(request.W(1));
    AnswerRecord(answer, CorrectionOf(pdev.Devmode.priv, side).correctionAreas[request.W(2)]);
    return kSettingDone;
}
