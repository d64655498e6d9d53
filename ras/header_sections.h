// The sections of the card job header, in the order in which they are written.
#pragma once

#include "pdev.h"

// Version, language, time, erase, dye film, magnetic tracks and the family-1 extras: the
// settings the front (and a back-only card's back) carries. MGVON only when `verifyAllowed`.
void WriteJobSettings(PDEV& pdev, bool verifyAllowed);
// Slow printing, card length, duplex, the side's panels and the page size.
void WriteImageCommands(PDEV& pdev, CardSide side);
// The side's overcoat, watermark, overcoat areas, patch and holes.
void WriteOvercoatCommands(PDEV& pdev, CardSide side);
// Colour matching, printhead powers, image offsets and the free header text.
void WriteColourCommands(PDEV& pdev, CardSide side);
