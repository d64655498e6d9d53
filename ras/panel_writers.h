// After a side's header: the sizes of its inked panels, FS, then each panel's bytes followed
// by FS and its label, and ETX. A side without ink or magnetic data sends the front's K
// panel.
#pragma once

#include "pdev.h"

void WritePanelSizes(PDEV& pdev, CardSide side);
void WritePanels(PDEV& pdev, CardSide side);
