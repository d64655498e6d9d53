// The rendering of a drawn card side into its panel records: the page converted onto the
// printhead lines, black extracted to the resin panel by the side's options, the planes
// separated, filled in under the K and sharpened, and every line emitted.
#pragma once

#include "pdev.h"

// The page surface is the side's halftoned page; the side's work bitmap and buffers were made
// by the page's start. False when they are missing or do not fit the page.
bool RenderSide(PDEV& pdev, const SURFOBJ& page);
