// Magnetic stripe data that applications draw as text: "~", a slot digit and the data, in
// black with a TrueType font. Such text goes into the PDEV's track slots instead of the page.
#pragma once

#include "pdev.h"

// TRUE when the string (or this run of it) was taken into a track slot and must not be drawn.
BOOL TakeMagText(PDEV& pdev, SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip,
                 RECTL* extra, RECTL* opaqueRect, BRUSHOBJ* foreground);
