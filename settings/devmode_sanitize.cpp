#include "devmode_sanitize.h"

#include <algorithm>
#include <climits>

#include "card_bounds.h"
#include "model_table.h"

namespace {

constexpr DWORD kWatermarkTileBits = 0xFFFFFF;
constexpr DWORD kColourAdjustmentFlagBits = 0x3;

// What a value out of its range means where the settings are used.
constexpr long kFrontOnly = 0;        // every page a front
constexpr long kCr80Card = 0;         // paper 261, "anything else"
constexpr long kResinOnlyFormat = 2;  // K only
constexpr long kLandscapeSide = DMORIENT_LANDSCAPE;
constexpr long kNoAreas = 0;
constexpr long kNoHole = 0;
constexpr long kUserDefinedHoles = 5;
constexpr long kNoRotation = 0;
constexpr long kAutomaticFilm = 0;  // no film command
constexpr long kOtherDpi = 0;

template <typename T>
void Limit(T& field, long low, long high) {
    field = static_cast<T>(std::clamp<long>(field, low, high));
}

// A value outside `low` to `high` takes the value whose meaning the Parts give it there.
template <typename T>
void MeaningOutside(T& field, long low, long high, long meaning) {
    if (field < low || field > high) {
        field = static_cast<T>(meaning);
    }
}

template <typename T, typename... More>
void MakeFlags(T& field, More&... more) {
    field = field != 0 ? 1 : 0;
    (MakeFlags(more), ...);
}

template <size_t N>
void KeepInsideCard(CardArea (&areas)[N], CardBounds card) {
    for (CardArea& area : areas) {
        KeepInsideCard(area, card);
    }
}

void TerminateText(WCHAR* text, size_t chars) {
    text[chars - 1] = u'\0';
}

void KeepKnownModel(PrivateDevmode& priv, SHORT fallbackModelCode) {
    if (!IsAssignedModelCode(priv.modelCode) || priv.familyCode != FamilyOfModel(priv.modelCode)) {
        priv.modelCode = fallbackModelCode;
        priv.familyCode = FamilyOfModel(fallbackModelCode);
    }
}

void SanitizeSide(SideSettings& side, CardBounds card) {
    MakeFlags(side.overcoat, side.watermarkOn, side.patchOn, side.rotate180, side.monoHalftoning,
              side.imageBlackPanel, side.picturesYmcOnly, side.blackTextResin, side.monoBitmapResin,
              side.blackPolygonResin, side.overcoatAreasOn, side.watermarkLaminate,
              side.customKeyOff, side.colourHole);
    MeaningOutside(side.sideOrientation, DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE, kLandscapeSide);
    MeaningOutside(side.overcoatHoleType, 0, kUserDefinedHoles, kNoHole);
    KeepInsideCard(side.overcoatAreas, card);
    KeepInsideCard(side.overcoatHoles, card);
    KeepInsideCard(side.resinAreas, card);
    MeaningOutside(side.resinAreaCount, 0, kResinAreaSlots, kNoAreas);
    Limit(side.watermarkKey, 0, 9);
    side.watermarkMap &= kWatermarkTileBits;
    MeaningOutside(side.watermarkRotation, 0, 3, kNoRotation);
}

void SanitizeCorrection(CorrectionSettings& correction, long highestChoice, CardBounds card) {
    for (CorrectionArea& record : correction.correctionAreas) {
        Limit(record.colourChoice, 0, highestChoice);
        KeepInsideCard(record.area, card);
    }
    MeaningOutside(correction.correctionAreaCount, 0, kCorrectionAreaSlots, kNoAreas);
}

void SanitizeCardOptions(PrivateDevmode& priv) {
    const bool extendedSize = IsExtendedSizeModel(priv.modelCode);
    MakeFlags(priv.uiStyle, priv.appDeterminesOrientation, priv.handFeed, priv.cardReject,
              priv.usUnits);
    Limit(priv.familyOneModel, 0, 3);
    Limit(priv.documentPageCount, 0, SHRT_MAX);
    MeaningOutside(priv.duplexMode, 0, 2, kFrontOnly);
    if (extendedSize) {
        Limit(priv.cardTypeChoice, 0, 6);
    } else {
        MeaningOutside(priv.cardTypeChoice, 0, 2, kCr80Card);
    }
    Limit(priv.ejectSide, 0, 1);
    Limit(priv.imageSizeMode, 0, extendedSize ? 6 : 4);
    Limit(priv.tapeLength, 0, 3);
    MeaningOutside(priv.dpiClass, 0, 2, kOtherDpi);
}

void SanitizePrintOptions(PrivateDevmode& priv) {
    MakeFlags(priv.saffrelPrinting, priv.pauseSpooler, priv.pollingDisabled, priv.dynamicUiOff,
              priv.eraseBeforePrint, priv.imagePreview, priv.uvOn[0], priv.uvOn[1],
              priv.bendSolution, priv.correctionAreasOn);
    Limit(priv.colourCorrection, 0, 8);
    Limit(priv.printSpeed, 0, 2);
    Limit(priv.sharpness, -2, 2);
    MeaningOutside(priv.dyeFilm, 0, 5, kAutomaticFilm);
    for (SHORT* power : {&priv.colourPower, &priv.resinPower, &priv.overcoatPower,
                         &priv.eraseStartPower, &priv.eraseEndPower, &priv.writePower}) {
        Limit(*power, 0, 100);
    }
    Limit(priv.imageUpDown, -15, 15);
    Limit(priv.imageStart, -50, 50);
    Limit(priv.imageEnd, -50, 50);
    Limit(priv.previewPicture, 0, 2);
}

void SanitizeEncodingAndLaminator(PrivateDevmode& priv) {
    MakeFlags(priv.encodeOnly, priv.verifyEncoding, priv.concatMagStrings, priv.jisEncoding,
              priv.autoEncodingSettings, priv.coercivity, priv.laminateOnly);
    const long highestBitsPerChar = priv.familyCode == kFamily4 ? 3 : 2;
    for (SHORT& bitsPerChar : priv.trackBitsPerChar) {
        Limit(bitsPerChar, 0, highestBitsPerChar);
    }
    for (SHORT& bitsPerInch : priv.trackBitsPerInch) {
        Limit(bitsPerInch, 0, 1);
    }
    Limit(priv.magStartPosition, 0, 80000);
    Limit(priv.laminateSides, 0, 3);
    Limit(priv.laminatorProfile, 0, 6);
}

void SetDriverHeader(DriverDevmode& devmode) {
    devmode.dm.dmSpecVersion = kDriverSpecVersion;
    devmode.dm.dmDriverVersion = kDriverVersion;
    devmode.dm.dmSize = kPublicDevmodeSize;
    devmode.dm.dmDriverExtra = kPrivateDevmodeSize;
    devmode.priv.signature = kPrivateSignature;
}

}  // namespace

void SanitizeColourAdjustment(COLORADJUSTMENT& adjustment) {
    adjustment.caSize = sizeof(COLORADJUSTMENT);
    adjustment.caFlags &= kColourAdjustmentFlagBits;
    Limit(adjustment.caIlluminantIndex, 0, 8);
    for (WORD* gamma :
         {&adjustment.caRedGamma, &adjustment.caGreenGamma, &adjustment.caBlueGamma}) {
        Limit(*gamma, 2500, 65000);
    }
    Limit(adjustment.caReferenceBlack, 0, 4000);
    Limit(adjustment.caReferenceWhite, 6000, 10000);
    for (SHORT* level : {&adjustment.caContrast, &adjustment.caBrightness,
                         &adjustment.caColorfulness, &adjustment.caRedGreenTint}) {
        Limit(*level, -100, 100);
    }
}

bool DevmodeFitsBuffer(const DEVMODEW* devmode, size_t bufferBytes) {
    return bufferBytes >= kDevmodeHeaderSize && devmode->dmSize >= kDevmodeHeaderSize &&
           size_t{devmode->dmSize} + devmode->dmDriverExtra <= bufferBytes;
}

void SanitizeMergedDevmode(DriverDevmode& devmode, SHORT fallbackModelCode) {
    PrivateDevmode& priv = devmode.priv;
    SetDriverHeader(devmode);
    TerminateText(devmode.dm.dmDeviceName, CCHDEVICENAME);
    TerminateText(devmode.dm.dmFormName, CCHFORMNAME);
    KeepKnownModel(priv, fallbackModelCode);
    const CardBounds card = CardBoundsOf(priv.familyCode);
    const long highestCorrectionChoice = priv.familyCode == kFamily4 ? 5 : 8;
    SanitizeCardOptions(priv);
    for (CardSide side : {CardSide::Front, CardSide::Back}) {
        MeaningOutside(ColourFormatOf(priv, side), 0, 2, kResinOnlyFormat);
        SanitizeSide(SideOf(priv, side), card);
        SanitizeCorrection(CorrectionOf(priv, side), highestCorrectionChoice, card);
    }
    KeepInsideCard(priv.eraseArea, card);
    SanitizePrintOptions(priv);
    SanitizeEncodingAndLaminator(priv);
    SanitizeColourAdjustment(priv.colourAdjustment);
    TerminateText(priv.laminatorProfileName, kLaminatorProfileNameChars);
    TerminateText(priv.printerName, kPrinterNameChars);
    priv.languageDll = nullptr;
    priv.sheetPrinter = nullptr;
}
