// The page of a job in printer dots, by model and paper: the card lying landscape.
#pragma once

#include <optional>

#include "driver_devmode.h"

struct PageGeometry {
    LONG width;  // along the card's length
    LONG height;
    LONG printableWidth;
    LONG printableHeight;
    LONG offsetX;
    LONG offsetY;
    LONG physicalWidthTenths;  // tenths of a millimetre
    LONG physicalHeightTenths;
    LONG resolutionX;  // dpi
    LONG resolutionY;
};

// Nothing (with ERROR_INVALID_PARAMETER) when the settings give no page: a resolution that is
// not positive, or a custom length outside 1 to 32767 dots.
std::optional<PageGeometry> PageGeometryOf(const DriverDevmode& devmode);

// The page surface's size: the card's length by its width (642 dots, 664 for the reverse-
// transfer family), turned for a portrait page.
SIZEL PageSurfaceSize(const DriverDevmode& devmode, LONG pageWidth);
