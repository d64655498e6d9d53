// The driver's whole DEVMODE: the public DEVMODEW followed by the private part. Byte-exact:
// every field sits at a fixed offset from the start of the private part (checked below).
#pragma once

#include <cstddef>

#include <windows.h>

constexpr WORD kPublicDevmodeSize = 220;
constexpr WORD kPrivateDevmodeSize = 3312;
constexpr size_t kDriverDevmodeSize = kPublicDevmodeSize + kPrivateDevmodeSize;
// The property sheets and the printer data "DevmodeData" use buffers 4 bytes longer.
constexpr size_t kSheetDevmodeBufferSize = kPublicDevmodeSize + 3316;

constexpr WORD kDriverSpecVersion = 0x401;
constexpr WORD kDriverVersion = 0x400;
constexpr DWORD kPrivateSignature = 0x56595251;  // the bytes "QRYV"

constexpr size_t kPrinterNameChars = 511;
constexpr size_t kLaminatorProfileNameChars = 256;
constexpr int kResinAreaSlots = 10;
constexpr int kCorrectionAreaSlots = 5;

enum class CardSide { Front = 0, Back = 1 };

// Packed to 4 bytes: the 8-byte handle fields must not move the private part off offset 220.
#pragma pack(push, 4)

// An area on the card in printer dots at 300 dpi.
struct CardArea {
    LONG left;
    LONG width;
    LONG top;
    LONG height;
};

struct CorrectionArea {
    SHORT colourChoice;
    BYTE reserved[2];
    CardArea area;
};

// The settings that exist once per card side (front at 616, back at 900).
struct SideSettings {
    LONG overcoat;
    LONG watermarkOn;
    LONG patchOn;
    LONG rotate180;
    SHORT sideOrientation;
    SHORT monoHalftoning;
    SHORT imageBlackPanel;
    SHORT picturesYmcOnly;
    SHORT blackTextResin;
    SHORT monoBitmapResin;
    SHORT blackPolygonResin;
    SHORT overcoatAreasOn;
    SHORT overcoatHoleType;
    BYTE reserved34[2];
    CardArea overcoatAreas[2];
    CardArea overcoatHoles[2];
    CardArea resinAreas[kResinAreaSlots];
    WORD resinAreaCount;
    SHORT watermarkKey;
    SHORT watermarkLaminate;
    SHORT customKeyOff;
    DWORD watermarkMap;
    SHORT watermarkRotation;
    SHORT colourHole;
    DWORD patchPosition;
};

// The colour-correction areas of one side (front at 3092, back at 3196).
struct CorrectionSettings {
    CorrectionArea correctionAreas[kCorrectionAreaSlots];
    WORD correctionAreaCount;
    BYTE reserved102[2];
};

struct PrivateDevmode {
    DWORD signature;
    DWORD flags;
    BYTE reserved8[232];
    SHORT resolutionX;
    SHORT resolutionY;
    SHORT modelCode;
    SHORT familyCode;
    SHORT familyOneModel;
    BYTE reserved250[2];
    SHORT carriedWord;
    BYTE reserved254[2];
    LONG uiStyle;
    BYTE printerStatus[296];
    WORD dddValue;
    SHORT documentPageCount;
    BYTE reserved560[28];
    SHORT duplexMode;
    SHORT cardTypeChoice;
    LONG appDeterminesOrientation;
    LONG handFeed;
    LONG cardReject;
    SHORT ejectSide;
    SHORT imageSizeMode;
    WORD cardLength;
    SHORT tapeLength;
    SHORT colourFormatFront;
    BYTE reserved614[2];
    SideSettings front;
    SHORT dpiClass;
    SHORT colourFormatBack;
    SideSettings back;
    SHORT colourCorrection;
    BYTE reserved1182[2];
    LONG saffrelPrinting;
    SHORT printSpeed;
    SHORT sharpness;
    SHORT dyeFilm;
    BYTE reserved1194[2];
    LONG pauseSpooler;
    LONG pollingDisabled;
    LONG dynamicUiOff;
    SHORT spareWords[6];
    SHORT colourPower;
    SHORT resinPower;
    SHORT overcoatPower;
    SHORT imageUpDown;
    SHORT imageStart;
    SHORT imageEnd;
    LONG eraseBeforePrint;
    CardArea eraseArea;
    SHORT eraseStartPower;
    SHORT eraseEndPower;
    SHORT writePower;
    BYTE reserved1258[2];
    LONG encodeOnly;
    LONG verifyEncoding;
    LONG concatMagStrings;
    LONG jisEncoding;
    SHORT autoEncodingSettings;
    SHORT coercivity;
    SHORT trackBitsPerChar[3];
    SHORT trackBitsPerInch[3];
    LONG laminateOnly;
    SHORT laminateSides;
    SHORT laminatorProfile;
    WCHAR laminatorProfileName[kLaminatorProfileNameChars];
    WORD laminatorSettings[7];
    BYTE reserved1826[10];
    SHORT usUnits;
    WCHAR printerName[kPrinterNameChars];
    BYTE reserved2860[144];
    COLORADJUSTMENT colourAdjustment;
    BYTE reserved3028[4];
    HMODULE languageDll;
    BYTE reserved3040[8];
    HANDLE sheetPrinter;
    BYTE reserved3056[4];
    LONG magStartPosition;
    LONG imagePreview;
    SHORT previewPicture;
    BYTE reserved3070[2];
    LONG uvOn[2];
    LONG spareDword;
    LONG bendSolution;
    LONG correctionAreasOn;
    CorrectionSettings frontCorrection;
    CorrectionSettings backCorrection;
    BYTE reserved3300[12];
};

struct DriverDevmode {
    DEVMODEW dm;
    PrivateDevmode priv;
};

#pragma pack(pop)

inline SideSettings& SideOf(PrivateDevmode& priv, CardSide side) {
    return side == CardSide::Front ? priv.front : priv.back;
}
inline CorrectionSettings& CorrectionOf(PrivateDevmode& priv, CardSide side) {
    return side == CardSide::Front ? priv.frontCorrection : priv.backCorrection;
}
inline SHORT& ColourFormatOf(PrivateDevmode& priv, CardSide side) {
    return side == CardSide::Front ? priv.colourFormatFront : priv.colourFormatBack;
}

static_assert(sizeof(CardArea) == 16 && sizeof(CorrectionArea) == 20);
static_assert(sizeof(SideSettings) == 280 && sizeof(CorrectionSettings) == 104);
static_assert(sizeof(PrivateDevmode) == kPrivateDevmodeSize);
static_assert(sizeof(DriverDevmode) == kDriverDevmodeSize);
static_assert(offsetof(DriverDevmode, priv) == kPublicDevmodeSize);

static_assert(offsetof(SideSettings, sideOrientation) == 16);
static_assert(offsetof(SideSettings, overcoatHoleType) == 32);
static_assert(offsetof(SideSettings, overcoatAreas) == 36);
static_assert(offsetof(SideSettings, overcoatHoles) == 68);
static_assert(offsetof(SideSettings, resinAreas) == 100);
static_assert(offsetof(SideSettings, resinAreaCount) == 260);
static_assert(offsetof(SideSettings, watermarkMap) == 268);
static_assert(offsetof(SideSettings, watermarkRotation) == 272);
static_assert(offsetof(SideSettings, patchPosition) == 276);

static_assert(offsetof(PrivateDevmode, flags) == 4);
static_assert(offsetof(PrivateDevmode, resolutionX) == 240);
static_assert(offsetof(PrivateDevmode, modelCode) == 244);
static_assert(offsetof(PrivateDevmode, familyCode) == 246);
static_assert(offsetof(PrivateDevmode, familyOneModel) == 248);
static_assert(offsetof(PrivateDevmode, carriedWord) == 252);
static_assert(offsetof(PrivateDevmode, uiStyle) == 256);
static_assert(offsetof(PrivateDevmode, printerStatus) == 260);
static_assert(offsetof(PrivateDevmode, dddValue) == 556);
static_assert(offsetof(PrivateDevmode, documentPageCount) == 558);
static_assert(offsetof(PrivateDevmode, duplexMode) == 588);
static_assert(offsetof(PrivateDevmode, cardTypeChoice) == 590);
static_assert(offsetof(PrivateDevmode, appDeterminesOrientation) == 592);
static_assert(offsetof(PrivateDevmode, handFeed) == 596);
static_assert(offsetof(PrivateDevmode, cardReject) == 600);
static_assert(offsetof(PrivateDevmode, ejectSide) == 604);
static_assert(offsetof(PrivateDevmode, imageSizeMode) == 606);
static_assert(offsetof(PrivateDevmode, cardLength) == 608);
static_assert(offsetof(PrivateDevmode, tapeLength) == 610);
static_assert(offsetof(PrivateDevmode, colourFormatFront) == 612);
static_assert(offsetof(PrivateDevmode, front) == 616);
static_assert(offsetof(PrivateDevmode, dpiClass) == 896);
static_assert(offsetof(PrivateDevmode, colourFormatBack) == 898);
static_assert(offsetof(PrivateDevmode, back) == 900);
static_assert(offsetof(PrivateDevmode, colourCorrection) == 1180);
static_assert(offsetof(PrivateDevmode, saffrelPrinting) == 1184);
static_assert(offsetof(PrivateDevmode, printSpeed) == 1188);
static_assert(offsetof(PrivateDevmode, sharpness) == 1190);
static_assert(offsetof(PrivateDevmode, dyeFilm) == 1192);
static_assert(offsetof(PrivateDevmode, pauseSpooler) == 1196);
static_assert(offsetof(PrivateDevmode, pollingDisabled) == 1200);
static_assert(offsetof(PrivateDevmode, dynamicUiOff) == 1204);
static_assert(offsetof(PrivateDevmode, spareWords) == 1208);
static_assert(offsetof(PrivateDevmode, colourPower) == 1220);
static_assert(offsetof(PrivateDevmode, resinPower) == 1222);
static_assert(offsetof(PrivateDevmode, overcoatPower) == 1224);
static_assert(offsetof(PrivateDevmode, imageUpDown) == 1226);
static_assert(offsetof(PrivateDevmode, imageStart) == 1228);
static_assert(offsetof(PrivateDevmode, imageEnd) == 1230);
static_assert(offsetof(PrivateDevmode, eraseBeforePrint) == 1232);
static_assert(offsetof(PrivateDevmode, eraseArea) == 1236);
static_assert(offsetof(PrivateDevmode, eraseStartPower) == 1252);
static_assert(offsetof(PrivateDevmode, eraseEndPower) == 1254);
static_assert(offsetof(PrivateDevmode, writePower) == 1256);
static_assert(offsetof(PrivateDevmode, encodeOnly) == 1260);
static_assert(offsetof(PrivateDevmode, verifyEncoding) == 1264);
static_assert(offsetof(PrivateDevmode, concatMagStrings) == 1268);
static_assert(offsetof(PrivateDevmode, jisEncoding) == 1272);
static_assert(offsetof(PrivateDevmode, autoEncodingSettings) == 1276);
static_assert(offsetof(PrivateDevmode, coercivity) == 1278);
static_assert(offsetof(PrivateDevmode, trackBitsPerChar) == 1280);
static_assert(offsetof(PrivateDevmode, trackBitsPerInch) == 1286);
static_assert(offsetof(PrivateDevmode, laminateOnly) == 1292);
static_assert(offsetof(PrivateDevmode, laminateSides) == 1296);
static_assert(offsetof(PrivateDevmode, laminatorProfile) == 1298);
static_assert(offsetof(PrivateDevmode, laminatorProfileName) == 1300);
static_assert(offsetof(PrivateDevmode, laminatorSettings) == 1812);
static_assert(offsetof(PrivateDevmode, usUnits) == 1836);
static_assert(offsetof(PrivateDevmode, printerName) == 1838);
static_assert(offsetof(PrivateDevmode, colourAdjustment) == 3004);
static_assert(offsetof(PrivateDevmode, languageDll) == 3032 && sizeof(HMODULE) == 8);
static_assert(offsetof(PrivateDevmode, sheetPrinter) == 3048 && sizeof(HANDLE) == 8);
static_assert(offsetof(PrivateDevmode, magStartPosition) == 3060);
static_assert(offsetof(PrivateDevmode, imagePreview) == 3064);
static_assert(offsetof(PrivateDevmode, previewPicture) == 3068);
static_assert(offsetof(PrivateDevmode, uvOn) == 3072);
static_assert(offsetof(PrivateDevmode, spareDword) == 3080);
static_assert(offsetof(PrivateDevmode, bendSolution) == 3084);
static_assert(offsetof(PrivateDevmode, correctionAreasOn) == 3088);
static_assert(offsetof(PrivateDevmode, frontCorrection) == 3092);
static_assert(offsetof(PrivateDevmode, backCorrection) == 3196);
static_assert(offsetof(CorrectionSettings, correctionAreaCount) == 100);
