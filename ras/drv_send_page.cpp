// The end of a page.
#include "debug_pictures.h"
#include "hooks.h"
#include "object_map.h"
#include "output_buffer.h"

BOOL APIENTRY DrvSendPage(SURFOBJ* surface) {
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr) {
        return FailBadPdev();
    }
    if (pdev->PassThrough) {
        FlushOutput(*pdev);
        return TRUE;
    }
    SaveObjectMapPicture(*pdev);
    ReleaseObjectMap(*pdev);
    FlushOutput(*pdev);
    pdev->Flags &= ~kPageStarted;
    return TRUE;
}
