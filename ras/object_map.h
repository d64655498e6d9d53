// The object map of a side: an 8-bit surface of the page's size in which every pixel holds
// the kind of the last object drawn there. The drawing hooks mark it with the same clip,
// geometry and path as the page; the black-resin extraction reads it.
#pragma once

#include "pdev.h"

enum ObjectKind : BYTE {
    kNothingDrawn = 0,
    kImage = 1,
    kGreyImage = 2,  // from a 1, 4 or 8 bpp bitmap with a grey colour table
    kColouredText = 4,
    kBlackText = 8,
    kColouredVector = 16,  // line, curve or fill
    kBlackVector = 32,
};

// Copy pen for the foreground and the background: the map takes the kind as it is.
constexpr MIX kCopyPenMix = 0x0D0D;

// Makes the side's map with the page surface's size and orientation, every pixel
// kNothingDrawn, in place of one left by a page that was never sent; FALSE when it cannot be
// made.
BOOL CreateObjectMap(PDEV& pdev, const SURFOBJ& page);
// Deletes the side's map, when there is one.
void ReleaseObjectMap(PDEV& pdev);

// A solid brush whose pixel value is the kind.
BRUSHOBJ KindBrush(ObjectKind kind);

// Marks the area (within the clip) with the kind.
void MarkArea(PDEV& pdev, CLIPOBJ* clip, RECTL* area, ObjectKind kind);
// Marks the pixels of the area where the mask, placed at `maskOrigin`, is set.
void MarkMaskedArea(PDEV& pdev, SURFOBJ* mask, CLIPOBJ* clip, RECTL* area, POINTL* maskOrigin,
                    ObjectKind kind);
