// The end of a document: a front still waiting for its back is printed alone, unless the
// document was aborted.
#include <platform_extensions.h>

#include "colour_table_choice.h"
#include "hooks.h"
#include "output_buffer.h"
#include "side_output.h"

namespace {

// The last page rendered a front that waits for a back that never came.
bool HoldsFront(const PDEV& pdev) {
    return pdev.FrontHeld && pdev.SideIsFront && !(pdev.Flags & kPageStarted);
}

}  // namespace

BOOL APIENTRY DrvEndDoc(SURFOBJ* surface, FLONG flags) try {
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    pdev->Flags &= ~(kInDocument | kAfterReset);
    if (HoldsFront(*pdev) && !(flags & ED_ABORTDOC)) {
        WriteHeldFront(*pdev);
    }
    FlushOutput(*pdev);
    ReleaseColourTable(*pdev);
    return TRUE;
}
EXPORT_GUARD(FALSE)
