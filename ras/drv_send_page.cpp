// The end of a page: the side is rendered into its panels and written, or held for its back.

#include <platform_extensions.h>

#include "debug_pictures.h"
#include "hooks.h"
#include "output_buffer.h"
#include "page_halftone.h"
#include "panel_records.h"
#include "side_output.h"
#include "side_preparation.h"
#include "side_rendering.h"

BOOL APIENTRY DrvSendPage(SURFOBJ* surface) try {
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    if (pdev->PassThrough) {
        FlushOutput(*pdev);
        return TRUE;
    }
    if (pdev->WorkSurface == nullptr) {
        return FALSE;  // the page never started
    }
    SaveObjectMapPicture(*pdev);
    const bool rendered = HalftonePage(*pdev, *surface) && RenderSide(*pdev, *surface);
    if (rendered) {
        WriteRenderedSides(*pdev);
    } else {
        FreeSidePanels(*pdev, pdev->SideIsFront ? CardSide::Front : CardSide::Back);
    }
    ReleaseSideBuffers(*pdev);
    FlushOutput(*pdev);
    pdev->Flags &= ~kPageStarted;
    return DeleteWorkBitmap(*pdev) && rendered;
}
EXPORT_GUARD(FALSE)
