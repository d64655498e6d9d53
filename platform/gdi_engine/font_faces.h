// The font files behind face names: every face is drawn with the DejaVu family closest to it
// (Debian's fonts-dejavu-core), in the weight and slant asked for.
#pragma once

#include <string>

#include <windows.h>

namespace platform::gdi {

// Sans for "Arial", "Helvetica", "Verdana", "Tahoma", "MS Sans Serif" and the like; Serif for
// "Times New Roman", "Georgia" and the like; Sans Mono for "Courier New", "Consolas" and the
// like. An unknown face goes by its pitch and family: fixed pitch or FF_MODERN gives Sans
// Mono, FF_ROMAN Serif, anything else Sans. Weights from FW_SEMIBOLD on are bold.
std::string FontFileFor(const LOGFONTW& request);

}  // namespace platform::gdi
