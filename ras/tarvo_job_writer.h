// The job of a reverse-transfer card: one packet header with the print command, the job
// record with the card's printing values and, when the card has magnetic data, the block of
// encoded tracks. The panels and a preview picture of each side follow (tarvo_panels.h).
#pragma once

#include "pdev.h"

constexpr DWORD kTarvoPanelBytes = 664 * 1036;
constexpr DWORD kTarvoPreviewBytes = 236 * 148 * 2;

// Writes the header, record and track block of the card whose side is being written (for a
// two-sided card, the front: one job covers both sides). A print job is flushed; an
// encode-only job stays in the buffer for the page's flush. Without a language module the
// job is stopped instead (nothing is written).
void WriteTarvoJob(PDEV& pdev, CardSide side);

// The panels the job declares for the side (bit 0 yellow, 1 magenta, 2 cyan, 3 K): its inked
// panels, or a blank K panel when it has none and the card has no magnetic data.
DWORD DeclaredTarvoPanels(const PDEV& pdev, CardSide side);
