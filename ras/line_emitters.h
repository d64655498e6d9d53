// The lines of a side's panels, emitted one printhead line at a time: colour lines packed
// into six bit planes, K lines into one (families 1 to 3), or 8-bit lines as they are
// (Tarvo). A line without ink is appended as zero bytes and leaves its panel un-inked.
#pragma once

#include "pdev.h"

// One line of the colour plane (0 yellow, 1 magenta, 2 cyan): LineDots values taken from
// `source`, every byte (stride 1) or every fourth byte of 4-byte pixels (stride 4).
BOOL EmitColourLine(PDEV& pdev, const BYTE* source, DWORD plane, DWORD stride);

// One K line: `source` (LineDots values, ink high; inverted first) or, without one, line
// `line` of `kBitmap` (255 where no K). FALSE when the line lies outside the bitmap.
BOOL EmitKLine(PDEV& pdev, const BYTE* source, const SURFOBJ* kBitmap, LONG line);
