// The laminator group of the header ("ESS", "LAM" and the laminator's settings), for the
// family-1 model with a laminator.
#pragma once

#include "pdev.h"

void WriteLaminatorCommands(PDEV& pdev);
