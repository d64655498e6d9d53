// Handles of the graphics objects that both the application side and the DDI know.
#pragma once

#include "base/win_types.h"

DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HPALETTE);
