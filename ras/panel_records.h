// The panel records of a PDEV: per side yellow, magenta, cyan and K, each a block sized for
// the whole panel that the side's lines are appended to.
#pragma once

#include "pdev.h"

enum PanelType : DWORD { kYellowPanel = 0, kMagentaPanel = 1, kCyanPanel = 2, kKPanel = 3 };

// The record of a side's panel (records 0 to 3 the front, 4 to 7 the back).
PanelRecord& SidePanel(PDEV& pdev, CardSide side, DWORD panelType);
const PanelRecord& SidePanel(const PDEV& pdev, CardSide side, DWORD panelType);

// Makes the side's blocks: `panelBytes[type]` for each panel the side has (0: none). FALSE
// when a block cannot be allocated; the side then has none.
BOOL AllocSidePanels(PDEV& pdev, CardSide side, const DWORD (&panelBytes)[kFrontPanelRecords]);
// Frees the side's blocks and zeroes its records.
void FreeSidePanels(PDEV& pdev, CardSide side);

// Appends a line to the panel of the side being rendered; FALSE when it does not fit.
BOOL AppendPanelLine(PDEV& pdev, const BYTE* line, DWORD length, DWORD panelType, bool inked);

// Bit i set when the side's panel i has data, is inked and is not empty.
DWORD PanelPresenceMask(const PDEV& pdev, CardSide side);
