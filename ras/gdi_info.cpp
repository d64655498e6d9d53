#include "gdi_info.h"

#include <cstddef>
#include <cstring>

#include "halftone_info.h"

namespace {

constexpr ULONG kTextCaps = 0x780F;
constexpr FLONG kGraphicsCaps = GCAPS_BEZIERS | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL |
                                GCAPS_HALFTONE | GCAPS_COLOR_DITHER | GCAPS_OPAQUERECT;
static_assert(kGraphicsCaps == 0x13D);
constexpr USHORT kDitherCell = 24;

constexpr COLORINFO kCardColors = {
    .Red = {6810, 3050, 2897},
    .Green = {2260, 6550, 6056},
    .Blue = {1810, 500, 1047},
    .Cyan = {2000, 2450, 6912},
    .Magenta = {5210, 2100, 3732},
    .Yellow = {4750, 5100, 9120},
    .AlignmentWhite = {3324, 3474, 10000},
    .RedGamma = 10000,
    .GreenGamma = 10000,
    .BlueGamma = 10000,
    .MagentaInCyanDye = 1422,
    .YellowInCyanDye = 952,
    .CyanInMagentaDye = 787,
    .YellowInMagentaDye = 495,
    .CyanInYellowDye = 324,
    .MagentaInYellowDye = 248,
};

// The record that the halftone dialog stores as "CurDevHTInfo".
#pragma pack(push, 4)
struct DeviceHalftoneInfo {
    DWORD flags;
    DWORD patternSize;
    DWORD devicePelsDpi;
    COLORINFO colorInfo;
};
#pragma pack(pop)
static_assert(sizeof(DeviceHalftoneInfo) == kHalftoneInfoSize);
static_assert(offsetof(DeviceHalftoneInfo, colorInfo) == 12);

void SetColorInfo(GDIINFO& info, LONG xDpi, HANDLE printer) {
    BYTE stored[kHalftoneInfoSize];
    if (ReadHalftoneInfo(printer, stored)) {
        DeviceHalftoneInfo halftone;
        std::memcpy(&halftone, stored, sizeof(halftone));
        info.ciDevice = halftone.colorInfo;
        info.ulDevicePelsDPI = halftone.devicePelsDpi;
    } else {
        info.ciDevice = kCardColors;
        info.ulDevicePelsDPI = static_cast<ULONG>(xDpi);
    }
}

void SetPortraitSizes(GDIINFO& info, const PageGeometry& page) {
    info.ulHorzRes = info.ulPanningHorzRes = static_cast<ULONG>(page.height);
    info.ulVertRes = info.ulPanningVertRes = static_cast<ULONG>(page.width);
    info.ulHorzSize = static_cast<ULONG>(page.physicalHeightTenths / 10);
    info.ulVertSize = static_cast<ULONG>(page.physicalWidthTenths / 10);
    info.ulLogPixelsX = info.ulAspectY = static_cast<ULONG>(page.resolutionX);
    info.ulLogPixelsY = info.ulAspectX = static_cast<ULONG>(page.resolutionY);
    info.szlPhysSize = {page.printableHeight, page.printableWidth};
    info.ptlPhysOffset = {page.offsetY, page.offsetX};
}

void SetLandscapeSizes(GDIINFO& info, const PageGeometry& page) {
    info.ulHorzRes = info.ulPanningHorzRes = static_cast<ULONG>(page.width);
    info.ulVertRes = info.ulPanningVertRes = static_cast<ULONG>(page.height);
    info.ulHorzSize = static_cast<ULONG>(page.physicalWidthTenths / 10);
    info.ulVertSize = static_cast<ULONG>(page.physicalHeightTenths / 10);
    info.ulLogPixelsX = info.ulAspectY = static_cast<ULONG>(page.resolutionY);
    info.ulLogPixelsY = info.ulAspectX = static_cast<ULONG>(page.resolutionX);
    info.szlPhysSize = {page.printableWidth, page.printableHeight};
    info.ptlPhysOffset = {page.offsetX, page.offsetY};
}

}  // namespace

GDIINFO BuildGdiInfo(const DriverDevmode& devmode, const PageGeometry& page, HANDLE printer) {
    GDIINFO info{};
    info.ulVersion = 0x101;
    info.ulTechnology = DT_RASPRINTER;
    info.cBitsPixel = 24;
    info.cPlanes = 1;
    info.ulNumColors = 8;
    info.flTextCaps = kTextCaps;
    info.xStyleStep = 1;
    info.yStyleStep = 1;
    info.denStyleStep = page.resolutionX / 25;
    info.ulNumPalReg = 2;
    if (devmode.dm.dmOrientation == DMORIENT_PORTRAIT) {
        SetPortraitSizes(info, page);
    } else {
        SetLandscapeSizes(info, page);
    }
    info.ulAspectXY = info.ulAspectX * 1414 / 1000;
    SetColorInfo(info, page.resolutionX, printer);
    info.ulPrimaryOrder = PRIMARY_ORDER_ABC;
    info.ulHTPatternSize = HT_PATSIZE_16x16_M;
    info.flHTFlags = HT_FLAG_HAS_BLACK_DYE;
    info.ulHTOutputFormat = devmode.dm.dmColor == DMCOLOR_COLOR ? HT_FORMAT_4BPP : HT_FORMAT_1BPP;
    return info;
}

BOOL FillDevInfo(PDEV& pdev, DEVINFO& info) {
    if (pdev.Palette != nullptr) {
        EngDeletePalette(pdev.Palette);
    }
    pdev.Palette = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    if (pdev.Palette == nullptr) {
        return FALSE;
    }
    info = DEVINFO{};
    info.flGraphicsCaps = kGraphicsCaps;
    info.iDitherFormat = BMF_24BPP;
    info.cxDither = kDitherCell;
    info.cyDither = kDitherCell;
    info.hpalDefault = pdev.Palette;
    return TRUE;
}
