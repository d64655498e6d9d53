// The start of a card side: which side it is and whether its front waits for a back, the
// side's resin options, work bitmaps, line buffers and panel records.
#pragma once

#include "pdev.h"

// FALSE (with BufferError 2 and nothing of the side kept) when an allocation fails.
BOOL PrepareSide(PDEV& pdev, const SURFOBJ& page);

// Releases the line buffers and the side's bitmaps.
void ReleaseSideBuffers(PDEV& pdev);

// The page's 32-bit work bitmap of LineDots by LineCount, locked; FALSE when it cannot be made.
BOOL CreateWorkBitmap(PDEV& pdev);
// Unlocks and deletes it, when there is one; FALSE when the engine fails to delete it.
BOOL DeleteWorkBitmap(PDEV& pdev);
