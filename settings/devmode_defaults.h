// The default DriverDevmode of a model.
#pragma once

#include <windows.h>

#include "driver_devmode.h"

// Fills `devmode` with the defaults for the driver or device `name` (may be null): the model
// comes from the text after the name's last backslash, up to its last comma.
void BuildDefaultDevmode(DriverDevmode& devmode, const WCHAR* name);
