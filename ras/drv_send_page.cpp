// The end of a page.

#include <platform_extensions.h>

#include "debug_pictures.h"
#include "hooks.h"
#include "object_map.h"
#include "output_buffer.h"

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
    ReleaseObjectMap(*pdev);
    FlushOutput(*pdev);
    pdev->Flags &= ~kPageStarted;
    return TRUE;
}
EXPORT_GUARD(FALSE)
