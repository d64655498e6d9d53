// Changing the DEVMODE in the middle of a document: the new PDEV carries on the document.

#include <algorithm>
#include <utility>

#include <platform_extensions.h>

#include "hooks.h"
#include "output_buffer.h"

namespace {

// The held front's panel records go to the new PDEV, which takes them over.
void HandOverFrontPanels(PDEV& old, PDEV& replacement) {
    std::copy_n(old.Panels, kFrontPanelRecords, replacement.Panels);
    std::fill_n(old.Panels, kFrontPanelRecords, PanelRecord{});
}

}  // namespace

BOOL APIENTRY DrvResetPDEV(DHPDEV oldHandle, DHPDEV newHandle) try {
    PDEV* old = ValidPdev(oldHandle);
    PDEV* replacement = ValidPdev(newHandle);
    if (old == nullptr || replacement == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    if (old->Flags & kInDocument) {
        replacement->Flags |= kAfterReset | kInDocument;
        replacement->PageCount = old->PageCount;
        HandOverFrontPanels(*old, *replacement);
        std::copy_n(old->MagTracks, kMagTrackSlots, replacement->MagTracks);
        replacement->MagParser = old->MagParser;
        replacement->MagTextLineY = old->MagTextLineY;
        replacement->Colour = std::exchange(old->Colour, DocumentColour{});
    }
    FlushOutput(*old);
    return TRUE;
}
EXPORT_GUARD(FALSE)
