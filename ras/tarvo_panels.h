// The sides of a reverse-transfer job after its record: each declared panel as 664 lines of
// 1036 bytes, then the side's preview picture. An encode-only job has neither.
#pragma once

#include "pdev.h"

void WriteTarvoPanels(PDEV& pdev, CardSide side);
