// Seeing what was drawn on a printer's page: the page surface of a printer DC, and PNG files
// of every page, written at EndPage before the driver sends the page.
#pragma once

#include <filesystem>

#include <platform_test_controls.h>

#include "gdi_application/device_context.h"

namespace platform::gdi {

// The surface that the driver's DrvEnableSurface gave the DC; null for memory DCs,
// information contexts and unknown handles.
const SURFOBJ* PageSurfaceOf(HDC hdc);

// From now on every page of every printer DC of the process is saved in `directory` as
// "<printer>-job<id>-page<n>.png" (characters other than letters, digits, '-' and '_' in the
// printer name become '_'); an empty path stops it. Until the first call the environment
// variable PLATFORM_SAVE_PAGES names the directory.
void SavePagesTo(const std::filesystem::path& directory);

// At EndPage: saves the DC's page when pages are being saved. A page that cannot be written
// leaves a debug message and does not fail the page.
void SavePageIfAsked(const DeviceContext& dc);

}  // namespace platform::gdi
