// Painting: the surfaces of top-level windows, update regions and the DCs that draw on them.
#pragma once

#include <filesystem>

#include <windows.h>

#include "gdi_engine/region.h"

namespace platform::user {

// Gives a top-level window a surface of its size (white), or a new one after a size change
// that keeps what fits.
void AllocateSurface(HWND hwnd);
void ResizeSurface(HWND hwnd);
// A window of the thread that waits for WM_PAINT (only `within` and its children when given),
// parents before their children; null when none.
HWND WindowNeedingPaint(DWORD threadId, HWND within);
// Answers the paint messages of the thread's windows in `hwnd`'s tree now.
void PaintPendingNow(HWND hwnd);

}  // namespace platform::user
