// The preview picture of a reverse-transfer card side: the side's panels as the card will
// look, scaled to 236 x 148 pixels and packed as RGB565, bottom row first.
#pragma once

#include <array>

#include "pdev.h"
#include "tarvo_job_writer.h"

using TarvoPreview = std::array<BYTE, kTarvoPreviewBytes>;

// Each card pixel is white less its yellow, magenta and cyan ink, each added to the K ink and
// held at 255 (a panel without data counts as no ink). The back is turned by 180 degrees. The
// scaling blends the four nearest pixels, the horizontal blends truncated to 8 bits first.
void BuildTarvoPreview(const PDEV& pdev, CardSide side, TarvoPreview& preview);
