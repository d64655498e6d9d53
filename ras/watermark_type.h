// The printer's code for a stored watermark type, for the models whose printers number the
// types their own way.
#pragma once

#include "driver_devmode.h"

// Types 1 to 4 by the model's row; type 0 and types above 4 take the row's last code.
DWORD MapWatermarkType(const PrivateDevmode& priv, int type);
