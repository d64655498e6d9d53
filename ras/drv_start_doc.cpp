// The start of a document.
#include <string_view>

#include <platform_extensions.h>

#include "colour_percentages.h"
#include "colour_table_choice.h"
#include "hooks.h"
#include "pdev.h"

namespace {

// Documents whose data the driver passes to the printer unchanged.
constexpr std::u16string_view kPassThroughDocuments[] = {
    u"Printer Firmware b037c5f8-613b-45ea-8bd0-e86ad35bc5a5",
    u"Printer Data db936dfc-3cb6-45aa-8a1b-706938529361",
};

LONG IsPassThroughDocument(const WCHAR* name) {
    const std::u16string_view text = platform::WideView(name);
    for (std::u16string_view document : kPassThroughDocuments) {
        if (text == document) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

BOOL APIENTRY DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId) try {
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    pdev->Flags |= kInDocument;
    pdev->JobId = jobId;
    if (documentName != nullptr) {
        pdev->PassThrough = IsPassThroughDocument(documentName);
    }
    if (!(pdev->Flags & kAfterReset)) {
        pdev->PageCount = 0;
        pdev->Flags &= ~kPageStarted;
    }
    // Without a console session to tell, a document whose table does not load goes on without
    // it; LoadColourTable leaves a debug line saying why.
    if (NeedsColourTable(pdev->Devmode.priv)) {
        LoadColourTable(*pdev);
    }
    TakeColourPercentages(*pdev);
    return TRUE;
}
EXPORT_GUARD(FALSE)
