// The device capabilities that the engine receives from DrvEnablePDEV.
#pragma once

#include "page_geometry.h"
#include "pdev.h"

// GDIINFO of the page: sizes turned for a portrait page, the printer's own halftone colour
// information ("CurDevHTInfo") when it holds exactly one record, else the built-in one.
GDIINFO BuildGdiInfo(const DriverDevmode& devmode, const PageGeometry& page, HANDLE printer);

// DEVINFO: the engine halftones and draws everything; the palette is a new PAL_RGB one
// (red in byte 0 of a pixel), kept in the PDEV. FALSE when the palette cannot be made.
BOOL FillDevInfo(PDEV& pdev, DEVINFO& info);
