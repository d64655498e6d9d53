#include "devmode_defaults.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include <platform_extensions.h>
#include <windows.h>

#include "model_table.h"
#include "name_fields.h"
#include "paper_codes.h"

namespace {

constexpr DWORD kDefaultFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE |
                                 DM_PRINTQUALITY | DM_DUPLEX | DM_YRESOLUTION | DM_TTOPTION;
constexpr DWORD kAnsi1252Flags = 0x20 | 0x80;
constexpr DWORD kAllWatermarkTiles = 0xFFFFFF;
constexpr DWORD kPatchPosition6 = 0x20;
constexpr SHORT kDefaultCorrectionChoice = 2;
constexpr SHORT kNoNameColourCorrection = 6;
constexpr WORD kFamilyOneLaminatorSettings[7] = {140, 4, 500, 86, 0, 16, 0};
constexpr COLORADJUSTMENT kDefaultColourAdjustment = {
    sizeof(COLORADJUSTMENT), 0, 0, 10000, 10000, 10000, 0, 10000, 0, 0, 0, 0};

std::u16string_view DeviceNamePart(const WCHAR* name) {
    std::u16string_view text = platform::WideView(name);
    if (const size_t slash = text.rfind(u'\\'); slash != std::u16string_view::npos) {
        text.remove_prefix(slash + 1);
    }
    if (const size_t comma = text.rfind(u','); comma != std::u16string_view::npos) {
        text = text.substr(0, comma);
    }
    return text;
}

SHORT DefaultPaperSize(SHORT model) {
    return model == 0 || IsSingleSidedModel(model) ? kPaperEdgeToEdge : kPaperCr80;
}

SHORT DefaultColourCorrection(SHORT model) {
    if (IsTarvoModel(model)) {
        return 2;
    }
    if (model == 39) {
        return 3;
    }
    if (IsOsprelProModel(model) || IsBaltremPlusModel(model) || IsOneOf(model, {24, 27})) {
        return 6;
    }
    return 1;
}

SHORT DefaultWatermarkKey(SHORT model) {
    if (IsOneOf(model, {14, 29})) {
        return 4;
    }
    return model == 38 ? 1 : 0;
}

void SetPublicDefaults(DEVMODEW& dm, SHORT model) {
    dm.dmSpecVersion = kDriverSpecVersion;
    dm.dmDriverVersion = kDriverVersion;
    dm.dmSize = kPublicDevmodeSize;
    dm.dmDriverExtra = kPrivateDevmodeSize;
    dm.dmFields = kDefaultFields;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPaperSize = DefaultPaperSize(model);
    if (IsTarvoModel(model)) {
        dm.dmPaperWidth = kTarvoCardWidth;
        dm.dmPaperLength = kTarvoCardLength;
    }
    dm.dmCopies = 1;
    dm.dmDefaultSource = 1;
    dm.dmPrintQuality = 300;
    dm.dmYResolution = 300;
    dm.dmColor = DMCOLOR_COLOR;
    dm.dmDuplex = DMDUP_SIMPLEX;
    dm.dmTTOption = 1;
    dm.dmICMMethod = 2;
    dm.dmICMIntent = 4;
    dm.dmDitherType = 1;
}

void SetSideDefaults(SideSettings& side, SHORT model) {
    side.sideOrientation = DMORIENT_LANDSCAPE;
    side.imageBlackPanel = model == 29 ? 1 : 0;
    side.picturesYmcOnly = IsOneOf(model, {11, 18, 19, 20, 28}) ? 0 : 1;
    side.blackTextResin = 1;
    side.monoBitmapResin = 1;
    side.blackPolygonResin = 1;
    side.watermarkKey = DefaultWatermarkKey(model);
    side.watermarkMap = kAllWatermarkTiles;
    side.patchPosition = kPatchPosition6;
}

void SetFrontDefaults(SideSettings& front, SHORT model) {
    const LONG overcoatOn = IsTarvoModel(model) ? 0 : 1;
    front.overcoat = overcoatOn;
    front.watermarkOn = overcoatOn;
    front.colourHole = 1;
}

void SetFamilyDefaults(PrivateDevmode& priv, SHORT model) {
    priv.modelCode = model;
    priv.familyCode = FamilyOfModel(model);
    const bool familyOne = IsFamilyOneModel(model);
    const bool tarvo = IsTarvoModel(model);
    priv.familyOneModel = familyOne ? 1 : 0;
    priv.printSpeed = familyOne ? 0 : 1;
    const SHORT power = tarvo ? 0 : 50;
    priv.colourPower = power;
    priv.resinPower = power;
    priv.overcoatPower = power;
    priv.magStartPosition = tarvo ? 8000 : 0;
    if (familyOne) {
        std::copy(std::begin(kFamilyOneLaminatorSettings), std::end(kFamilyOneLaminatorSettings),
                  priv.laminatorSettings);
    }
}

void SetPrivateDefaults(PrivateDevmode& priv, SHORT model) {
    priv.signature = kPrivateSignature;
    priv.flags = GetACP() == CP_1252 ? kAnsi1252Flags : 0;
    priv.resolutionX = 300;
    priv.resolutionY = 300;
    SetFamilyDefaults(priv, model);
    priv.dddValue = 50;
    priv.appDeterminesOrientation = 1;
    priv.cardLength = 1016;
    priv.colourFormatFront = 1;
    priv.colourFormatBack = 2;
    SetSideDefaults(priv.front, model);
    SetSideDefaults(priv.back, model);
    SetFrontDefaults(priv.front, model);
    priv.colourCorrection = DefaultColourCorrection(model);
    priv.pauseSpooler = 1;
    priv.eraseStartPower = 50;
    priv.eraseEndPower = 50;
    priv.writePower = 50;
    priv.concatMagStrings = 1;
    priv.trackBitsPerChar[1] = 1;
    priv.trackBitsPerChar[2] = 1;
    priv.trackBitsPerInch[1] = 1;
    priv.colourAdjustment = kDefaultColourAdjustment;
    for (CardSide side : {CardSide::Front, CardSide::Back}) {
        for (CorrectionArea& record : CorrectionOf(priv, side).correctionAreas) {
            record.colourChoice = kDefaultCorrectionChoice;
        }
    }
}

}  // namespace

void BuildDefaultDevmode(DriverDevmode& devmode, const WCHAR* name) {
    devmode = DriverDevmode{};
    const std::u16string_view deviceName = DeviceNamePart(name);
    CopyWideName32(devmode.dm.dmDeviceName, deviceName);
    const SHORT model = FindModelCode(deviceName).value_or(kFallbackModelCode);
    SetPublicDefaults(devmode.dm, model);
    SetPrivateDefaults(devmode.priv, model);
    if (name == nullptr) {
        devmode.priv.colourCorrection = kNoNameColourCorrection;
    }
}
