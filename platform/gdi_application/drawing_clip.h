// The CLIPOBJ of one drawing call on a DC's surface.
#pragma once

#include <optional>

#include "gdi_application/device_context.h"
#include "gdi_engine/clip_region.h"

namespace platform::gdi {

// For a drawing that reaches no further than `bounds` (device pixels), kept inside `within`
// when given: DC_TRIVIAL when nothing cuts into it, else the visible rectangles; nothing when
// no pixel of it is visible. The DC must have a surface.
std::optional<ClipRegion> ClipFor(const DeviceContext& dc, const RECTL& bounds,
                                  const Region* within = nullptr);

}  // namespace platform::gdi
