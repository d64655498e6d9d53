// Changing the clip region of a DC, as SelectClipRgn, ExtSelectClipRgn and SelectObject with
// a region do.
#pragma once

#include "gdi_application/device_context.h"

namespace platform::gdi {

// Combines the DC's clip region (none: the whole surface) with `region` (device pixels) by
// an RGN_* mode; a null region with RGN_COPY removes the clip region. Answers the new clip's
// complexity (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.
int SelectClipRegion(DeviceContext& dc, const Region* region, int mode);
// What the DC may draw on: its clip region within the surface (an information context's page
// as GDIINFO gives it), in device pixels.
Region VisibleRegion(const DeviceContext& dc);

}  // namespace platform::gdi
