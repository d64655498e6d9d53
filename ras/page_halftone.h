// The halftoning of a drawn page onto itself with the job's colour adjustment, before the page
// is converted.
#pragma once

#include "pdev.h"

// The job's adjustment as a card printer's colour-match mode changes it: mode 1 lifts the
// gammas, mode 2 also sets the illuminant and lifts the reference black. Other modes, and the
// reverse-transfer family, keep it.
COLORADJUSTMENT PageColourAdjustment(const PrivateDevmode& priv, const COLORADJUSTMENT& job);

// A stretch of the whole page onto itself in HALFTONE mode; false without the PDEV's
// halftone record or when the engine fails.
bool HalftonePage(const PDEV& pdev, SURFOBJ& page);
