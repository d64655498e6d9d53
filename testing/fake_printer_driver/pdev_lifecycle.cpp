// The fake driver's PDEVs and surfaces: portrait or landscape pages of a small card at 300 dpi.
#include "pdev_lifecycle.h"

#include "drawing_hooks.h"
#include "driver_state.h"

namespace fake_driver {
namespace {

constexpr SIZEL kPortraitPage{120, 200};
constexpr SIZEL kLandscapePage{200, 120};

void FillGdiInfo(const SIZEL& page, GDIINFO& info) {
    info.ulVersion = 0x101;
    info.ulTechnology = DT_RASPRINTER;
    info.ulHorzSize = static_cast<ULONG>(page.cx * 254 / 3000);
    info.ulVertSize = static_cast<ULONG>(page.cy * 254 / 3000);
    info.ulHorzRes = static_cast<ULONG>(page.cx);
    info.ulVertRes = static_cast<ULONG>(page.cy);
    info.cBitsPixel = 24;
    info.cPlanes = 1;
    info.ulNumColors = 8;
    info.ulLogPixelsX = 300;
    info.ulLogPixelsY = 300;
    info.ulAspectX = 300;
    info.ulAspectY = 300;
    info.ulAspectXY = 424;
    info.xStyleStep = 1;
    info.yStyleStep = 1;
    info.denStyleStep = 12;
    info.ptlPhysOffset = {5, 7};
    info.szlPhysSize = {page.cx + 10, page.cy + 14};
}

}  // namespace

DHPDEV APIENTRY EnablePdev(DEVMODEW* devmode, LPWSTR, ULONG, HSURF*, ULONG gdiInfoSize,
                           ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV device,
                           LPWSTR deviceName, HANDLE printer) {
    const bool landscape = devmode && (devmode->dmFields & DM_ORIENTATION) &&
                           devmode->dmOrientation == DMORIENT_LANDSCAPE;
    Note("DrvEnablePDEV " + Narrow(deviceName) +
         " devmode=" + (devmode ? Narrow(devmode->dmDeviceName) : "none") + " landscape=" +
         std::to_string(landscape) + " printer=" + std::to_string(printer != nullptr) +
         " device=" + std::to_string(device != nullptr));
    if (gdiInfoSize < sizeof(GDIINFO) || devInfoSize < sizeof(DEVINFO))
        return nullptr;
    auto* pdev = new Pdev;
    pdev->serial = ++Driver().pdevsMade;
    pdev->printer = printer;
    pdev->page = landscape ? kLandscapePage : kPortraitPage;
    FillGdiInfo(pdev->page, *reinterpret_cast<GDIINFO*>(gdiInfo));
    pdev->palette = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    devInfo->flGraphicsCaps =
        GCAPS_BEZIERS | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_HALFTONE | GCAPS_OPAQUERECT;
    devInfo->iDitherFormat = BMF_24BPP;
    devInfo->hpalDefault = pdev->palette;
    return reinterpret_cast<DHPDEV>(pdev);
}

VOID APIENTRY CompletePdev(DHPDEV dhpdev, HDEV device) {
    reinterpret_cast<Pdev*>(dhpdev)->device = device;
    Note("DrvCompletePDEV " + std::to_string(reinterpret_cast<Pdev*>(dhpdev)->serial));
}

HSURF APIENTRY EnableSurface(DHPDEV dhpdev) {
    auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
    Note("DrvEnableSurface " + std::to_string(pdev->serial));
    pdev->surface =
        reinterpret_cast<HSURF>(EngCreateBitmap(pdev->page, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    EngAssociateSurface(pdev->surface, pdev->device, kDrawingHooks);
    return pdev->surface;
}

VOID APIENTRY DisableSurface(DHPDEV dhpdev) {
    auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
    Note("DrvDisableSurface " + std::to_string(pdev->serial));
    EngDeleteSurface(pdev->surface);
}

BOOL APIENTRY ResetPdev(DHPDEV old, DHPDEV replacement) {
    Note("DrvResetPDEV " + std::to_string(reinterpret_cast<Pdev*>(old)->serial) + " " +
         std::to_string(reinterpret_cast<Pdev*>(replacement)->serial));
    return TRUE;
}

VOID APIENTRY DisablePdev(DHPDEV dhpdev) {
    auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
    Note("DrvDisablePDEV " + std::to_string(pdev->serial));
    EngDeletePalette(pdev->palette);
    delete pdev;
}

VOID APIENTRY DisableDriver() {
    Note("DrvDisableDriver");
}

}  // namespace fake_driver
