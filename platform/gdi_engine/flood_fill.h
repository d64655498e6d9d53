// Flood fills: the pixels joined to a start pixel through shared edges whose values match.
#pragma once

#include <functional>
#include <vector>

#include <winddi.h>

namespace platform::gdi {

// The pixels 4-connected to `start` inside `area` (disjoint rectangles, as a region holds
// them) whose values `matches` accepts, as runs one row high, top to bottom and left to right;
// none when the start pixel lies outside or does not match.
std::vector<RECTL> FloodRuns(const SURFOBJ& surface, const std::vector<RECTL>& area, POINTL start,
                             const std::function<bool(ULONG)>& matches);

}  // namespace platform::gdi
