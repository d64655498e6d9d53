// The driver's whole DEVMODE: the public DEVMODEW followed by the private part. Byte-exact:
// every field sits at a fixed offset from the start of the private part
// (driver_devmode_layout.cpp checks them).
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
inline const SideSettings& SideOf(const PrivateDevmode& priv, CardSide side) {
    return side == CardSide::Front ? priv.front : priv.back;
}
inline CorrectionSettings& CorrectionOf(PrivateDevmode& priv, CardSide side) {
    return side == CardSide::Front ? priv.frontCorrection : priv.backCorrection;
}
inline SHORT& ColourFormatOf(PrivateDevmode& priv, CardSide side) {
    return side == CardSide::Front ? priv.colourFormatFront : priv.colourFormatBack;
}

// The sizes of the whole; driver_devmode_layout.cpp checks every field.
static_assert(sizeof(PrivateDevmode) == kPrivateDevmodeSize);
static_assert(sizeof(DriverDevmode) == kDriverDevmodeSize);
static_assert(offsetof(DriverDevmode, priv) == kPublicDevmodeSize);
