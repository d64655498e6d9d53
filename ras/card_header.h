// The header of one card side for printers of families 1 to 3: 64 ENQ, SOH and the
// comma-ended commands that tell the printer the copies, the panels, overcoat and watermark,
// magnetic tracks, laminator, erase and printhead settings. An encode-only or laminate-only
// side ends with its header (FS, ETX); an image side continues with its panel sizes.
#pragma once

#include "pdev.h"

// Writes the side's header and flushes the job output. Without a language module the job
// is stopped instead (nothing is written).
void WriteCardHeader(PDEV& pdev, CardSide side);

// Whether the side's overcoat area or custom hole rectangle has a width and a height: 0-1
// the front's overcoat areas, 2-3 its custom holes, 4-5 and 6-7 the same for the back.
bool IsRectDefined(const PDEV& pdev, int which);
