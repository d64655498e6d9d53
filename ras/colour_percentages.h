// The colour adjustment percentages for cyan, magenta and yellow. The process keeps the values
// it last read (100 at load); every document starts from them, updated by the user's non-zero
// "CAdjust", "MAdjust" and "YAdjust", and keeps its own copy to the end.
#pragma once

#include "pdev.h"

// Reads the user's values into the process's percentages and gives the PDEV's document its
// copy. A value that is missing, 0, not a four-byte REG_DWORD or above 65,535 leaves the
// percentage as it was.
void TakeColourPercentages(PDEV& pdev);
