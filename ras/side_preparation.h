// The start of a card side: which side it is and whether its front waits for a back, the
// side's resin options, work bitmaps, line buffers and panel records.
#pragma once

#include "pdev.h"

// FALSE (with BufferError 2 and nothing of the side kept) when an allocation fails.
BOOL PrepareSide(PDEV& pdev, const SURFOBJ& page);

// Releases the line buffers and the side's bitmaps.
void ReleaseSideBuffers(PDEV& pdev);
