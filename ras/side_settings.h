// What a page takes from the settings for the card side it renders: the side's K options and
// areas, the page's orientation and whether the side is printed turned by 180 degrees.
#pragma once

#include "pdev.h"

void TakeSideSettings(PDEV& pdev, CardSide side);

// The side's 180-degree turn: a front takes its setting; a back takes its own setting on a
// landscape card printer page and its negation otherwise (the card is turned over). Family 1,
// and the long-card models 22 and 41 in their longer image sizes, turn once more.
bool SideTurned(const DriverDevmode& devmode, CardSide side, bool landscape);
