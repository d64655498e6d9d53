// The end of a document.
#include "hooks.h"
#include "output_buffer.h"

BOOL APIENTRY DrvEndDoc(SURFOBJ* surface, FLONG) {
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr) {
        return FailBadPdev();
    }
    pdev->Flags &= ~(kInDocument | kAfterReset);
    FlushOutput(*pdev);
    return TRUE;
}
