// The end of a page.

#include <platform_extensions.h>

#include "debug_pictures.h"
#include "hooks.h"
#include "output_buffer.h"
#include "panel_records.h"
#include "side_preparation.h"

namespace {

// A front that waits for its back keeps its panels; everything else of the card goes.
void ReleaseSide(PDEV& pdev) {
    if (!(pdev.FrontHeld && pdev.SideIsFront)) {
        FreeSidePanels(pdev, pdev.SideIsFront ? CardSide::Front : CardSide::Back);
        if (pdev.FrontHeld) {
            FreeSidePanels(pdev, CardSide::Front);
        }
    }
    ReleaseSideBuffers(pdev);
}

}  // namespace

BOOL APIENTRY DrvSendPage(SURFOBJ* surface) try {
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    if (pdev->PassThrough) {
        FlushOutput(*pdev);
        return TRUE;
    }
    SaveObjectMapPicture(*pdev);
    ReleaseSide(*pdev);
    FlushOutput(*pdev);
    pdev->Flags &= ~kPageStarted;
    return TRUE;
}
EXPORT_GUARD(FALSE)
