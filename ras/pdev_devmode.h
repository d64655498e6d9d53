// The settings of a new PDEV: the defaults of the printer's model with the caller's DEVMODE
// laid over them.
#pragma once

#include "pdev.h"

// Writes the signatures and the default printer-data record, builds the defaults of the
// printer's driver name (the device name when the printer cannot be read), takes the caller's
// device name (at most 31 characters) and merges the caller's DEVMODE, whose buffer is taken
// as dmSize + dmDriverExtra bytes. FALSE when memory runs out or the caller's DEVMODE is
// refused (ERROR_INVALID_PARAMETER).
BOOL BuildPdevDevmode(PDEV& pdev, const DEVMODEW* caller, const WCHAR* deviceName);

// Unless the application decides the orientation, the front's side orientation decides the
// public orientation and paper size.
void ApplySideOrientation(DriverDevmode& devmode);

// The halftone record takes the DEVMODE's colour adjustment, for the pages rendered after it.
void TakeColourAdjustment(PDEV& pdev);
