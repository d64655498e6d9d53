// The engine's device handles (HDEV). The application side registers each PDEV that a
// driver's DrvEnablePDEV returned and hands the handle to DrvCompletePDEV; EngAssociateSurface
// then finds the PDEV behind the handle for SURFOBJ.dhpdev.
#pragma once

#include "gdi/winddi.h"

namespace platform::gdi {

HDEV RegisterDevice(DHPDEV device);
void UnregisterDevice(HDEV handle);
// Null for an unknown handle.
DHPDEV FindDevice(HDEV handle);

}  // namespace platform::gdi
