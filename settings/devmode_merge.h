// Laying a caller's DEVMODE over the driver's own.
#pragma once

#include <cstddef>

#include "driver_devmode.h"

// Takes the fields the caller's DEVMODE selects in dmFields (and its private part when it is
// this driver's) into `devmode`, then brings the result into range. A null caller succeeds;
// a caller that does not fit `callerBytes` fails with ERROR_INVALID_PARAMETER and leaves
// `devmode` unchanged.
BOOL MergeDevmode(DriverDevmode& devmode, const DEVMODEW* caller, size_t callerBytes);

// The document sheet's take-over of the public fields selected in both DEVMODEs:
// orientation, paper size, copies, default source, print quality, duplex, collate, form name.
BOOL MergePublicDevmodeFields(DriverDevmode& devmode, const DEVMODEW* caller, size_t callerBytes);
