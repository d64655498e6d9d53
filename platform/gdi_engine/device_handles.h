// The engine's device handles (HDEV). The application side registers a device before
// DrvEnablePDEV (which receives the handle), attaches the PDEV that the driver returned and
// hands the same handle to DrvCompletePDEV; EngAssociateSurface then finds the PDEV behind
// the handle for SURFOBJ.dhpdev.
#pragma once

#include <winddi.h>

namespace platform::gdi {

HDEV RegisterDevice(DHPDEV device);
void AttachDevicePdev(HDEV handle, DHPDEV device);
void UnregisterDevice(HDEV handle);
// Null for an unknown handle.
DHPDEV FindDevice(HDEV handle);

}  // namespace platform::gdi
