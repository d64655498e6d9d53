// Magnetic stripe data that applications draw as text: "~", a track digit and the data.
#pragma once

#include "pdev.h"

// TRUE when the string was taken into a track slot and must not be drawn.
BOOL TakeMagText(PDEV& pdev, SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip,
                 RECTL* extra, RECTL* opaqueRect, BRUSHOBJ* foreground);
