// The side's overcoat in the header: watermark, overcoat areas, patch and holes.
#include <bit>

#include "card_header.h"
#include "header_commands.h"
#include "header_models.h"
#include "header_sections.h"
#include "watermark_type.h"

namespace {

constexpr DWORD kWatermarkMapBits = 0xFFFFFF;
constexpr DWORD kNoPatchPosition = 25;
constexpr SHORT kCustomHoles = 5;

struct Watermark {
    bool on;            // USF
    bool laminate;      // NNN
    bool customKeyOff;  // CKI OFF
    bool patch;
    bool colourHole;  // SNH
    DWORD typeCode;
    DWORD map;
    int rotation;  // degrees
};

int RotationDegrees(SHORT rotation) {
    return rotation >= 1 && rotation <= 3 ? rotation * 90 : 0;
}

Watermark WatermarkOf(const PDEV& pdev, CardSide side) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const SideSettings& settings = SideOf(priv, side);
    const bool front = side == CardSide::Front;
    Watermark mark{};
    mark.on = settings.watermarkOn != 0;
    mark.map = settings.watermarkMap & kWatermarkMapBits;
    mark.rotation = RotationDegrees(settings.watermarkRotation);
    mark.typeCode = IsMappedWatermarkModel(priv) ? MapWatermarkType(priv, settings.watermarkKey)
                                                 : static_cast<DWORD>(settings.watermarkKey + 1);
    if (priv.familyCode == kFamily1 || priv.familyCode == kFamily3) {
        mark.laminate = settings.watermarkLaminate != 0;
        mark.customKeyOff = settings.customKeyOff != 0;
        mark.patch = front && settings.patchOn;
        mark.colourHole = front && settings.colourHole;
        if (IsTypeFlagModel(priv)) {
            mark.customKeyOff = settings.watermarkKey != (front ? 4 : 10);
        }
    } else if (priv.familyCode == kFamily2) {
        mark.patch = mark.colourHole = front && settings.patchOn;
        mark.laminate = IsFamily2Model5(priv) && settings.watermarkLaminate;
    }
    return mark;
}

void WriteWatermarkDetails(PDEV& pdev, const Watermark& mark) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    if (priv.familyCode == kFamily1 || priv.familyCode == kFamily3) {
        AppendCommand(pdev, "LVT%u,", mark.typeCode);
        AppendCommand(pdev, "CKI%s,", OnOff(!mark.customKeyOff));
        AppendCommand(pdev, "LVM%06X,", mark.map);
        AppendCommand(pdev, "TRO%d,", mark.rotation);
    } else if (IsFamily2Model5(priv)) {
        AppendCommand(pdev, "TRO%s,", OnOff(mark.rotation == 180));
    } else {
        AppendCommand(pdev, "TRO%s,", OnOff(mark.rotation >= 180));
        AppendCommand(pdev, "HOL%s,", mark.rotation % 180 == 0 ? "LAN" : "POR");
    }
}

// A rectangle on the card: left, top, right, bottom.
void WriteRect(PDEV& pdev, const char* word, const CardArea& area) {
    AppendCommand(pdev, "%s%u,%u,%u,%u,", word, static_cast<unsigned>(area.left),
                  static_cast<unsigned>(area.top), static_cast<unsigned>(area.left + area.width),
                  static_cast<unsigned>(area.top + area.height));
}

void WriteOvercoatAreas(PDEV& pdev, CardSide side) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const SideSettings& settings = SideOf(priv, side);
    const int first = side == CardSide::Front ? 0 : 4;
    if (settings.overcoatAreasOn) {
        for (int area = 0; area < 2; ++area) {
            if (IsRectDefined(pdev, first + area)) {
                WriteRect(pdev, "PCT", settings.overcoatAreas[area]);
            }
        }
    } else if (priv.familyCode == kFamily1 || IsFamily2Model5(priv)) {
        AppendLiteral(pdev, "PCT0,0,1025,641,");
    } else if (priv.familyCode == kFamily3) {
        AppendLiteral(pdev, "PCT0,0,1015,641,");
    } else {
        AppendLiteral(pdev, "PCT0,0,999,641,");
    }
}

void WritePatch(PDEV& pdev, const Watermark& mark) {
    const DWORD positions = pdev.Devmode.priv.front.patchPosition & kWatermarkMapBits;
    const DWORD patch =
        positions == 0 ? kNoPatchPosition : 1 + static_cast<DWORD>(std::countr_zero(positions));
    AppendCommand(pdev, "PAT%u,", patch);
    AppendCommand(pdev, "SNH%s,", OnOff(mark.colourHole));
}

void WriteHoles(PDEV& pdev, CardSide side) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const SideSettings& settings = SideOf(priv, side);
    constexpr const char* kFixedHoles[] = {"NCT90,295,260,450,", "NCT75,275,280,470,",
                                           "NCT0,420,1025,590,", "NCT0,400,1025,610,"};
    const SHORT type = settings.overcoatHoleType;
    if (type >= 1 && type <= 4) {
        AppendLiteral(pdev, kFixedHoles[type - 1]);
    } else if (type == kCustomHoles) {
        const int first = side == CardSide::Front ? 2 : 6;
        for (int hole = 0; hole < 2; ++hole) {
            if (IsRectDefined(pdev, first + hole)) {
                WriteRect(pdev, "NCT", settings.overcoatHoles[hole]);
            }
        }
    }
}

}  // namespace

bool IsRectDefined(const PDEV& pdev, int which) {
    if (which < 0 || which > 7) {
        return false;
    }
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const SideSettings& settings = which < 4 ? priv.front : priv.back;
    const CardArea& area =
        (which % 4) < 2 ? settings.overcoatAreas[which % 2] : settings.overcoatHoles[which % 2];
    return area.width != 0 && area.height != 0;
}

void WriteOvercoatCommands(PDEV& pdev, CardSide side) {
    const SideSettings& settings = SideOf(pdev.Devmode.priv, side);
    if (!settings.overcoat) {
        AppendCommand(pdev, "OVR%s,", OnOff(false));
        return;
    }
    const Watermark mark = WatermarkOf(pdev, side);
    AppendCommand(pdev, "OVR%s,", OnOff(true));
    AppendCommand(pdev, "NNN%s,", OnOff(mark.laminate));
    AppendCommand(pdev, "USF%s,", OnOff(mark.on));
    if (mark.on || mark.laminate || mark.patch) {
        WriteWatermarkDetails(pdev, mark);
    }
    WriteOvercoatAreas(pdev, side);
    if (mark.patch) {
        WritePatch(pdev, mark);
    }
    WriteHoles(pdev, side);
}
