// The end of a document.

#include <platform_extensions.h>

#include "colour_table_choice.h"
#include "hooks.h"
#include "output_buffer.h"

BOOL APIENTRY DrvEndDoc(SURFOBJ* surface, FLONG) try {
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    pdev->Flags &= ~(kInDocument | kAfterReset);
    FlushOutput(*pdev);
    ReleaseColourTable(*pdev);
    return TRUE;
}
EXPORT_GUARD(FALSE)
