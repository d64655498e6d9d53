// The fake driver's DrvEnablePDEV ... DrvDisableDriver.
#pragma once

#include <winddi.h>

namespace fake_driver {

DHPDEV APIENTRY EnablePdev(DEVMODEW* devmode, LPWSTR, ULONG, HSURF*, ULONG gdiInfoSize,
                           ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV device,
                           LPWSTR deviceName, HANDLE printer);
VOID APIENTRY CompletePdev(DHPDEV dhpdev, HDEV device);
HSURF APIENTRY EnableSurface(DHPDEV dhpdev);
VOID APIENTRY DisableSurface(DHPDEV dhpdev);
BOOL APIENTRY ResetPdev(DHPDEV old, DHPDEV replacement);
VOID APIENTRY DisablePdev(DHPDEV dhpdev);
VOID APIENTRY DisableDriver();

}  // namespace fake_driver
