// Which kind of object a drawing call puts on the card, by its source bitmap or its brush.
// "Black" is a solid brush of pixel value 0 on the 24-bit page; a pattern is never black.
#pragma once

#include "object_map.h"

// TRUE for a 1, 4 or 8 bpp source whose colour translation is missing, empty, or gives only
// greys (equal red, green and blue bytes).
BOOL IsGreyPaletteSource(const SURFOBJ* source, const XLATEOBJ* xlate);

ObjectKind ImageKind(const SURFOBJ* source, const XLATEOBJ* xlate);
ObjectKind TextKind(const BRUSHOBJ* foreground);
ObjectKind VectorKind(const BRUSHOBJ* brush);
