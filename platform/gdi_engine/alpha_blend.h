// Alpha blending (EngAlphaBlend): what a blend function must hold.
#pragma once

#include <winddi.h>

namespace platform::gdi {

// AC_SRC_OVER without flags, and AC_SRC_ALPHA (per-pixel alpha) only for a 32 bpp source.
bool IsValidBlend(const BLENDFUNCTION& blend, ULONG sourceFormat);

}  // namespace platform::gdi
