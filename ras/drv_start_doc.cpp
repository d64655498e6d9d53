// The start of a document.
#include <wtsapi32.h>

#include <string>
#include <string_view>

#include <platform_extensions.h>

#include "colour_percentages.h"
#include "colour_table_choice.h"
#include "hooks.h"
#include "pdev.h"

namespace {

constexpr DWORD kNoConsoleSession = 0xFFFFFFFF;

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

// A document whose colour-match table does not load fails when a user at the console can be
// told why; without one it goes on without the table (LoadColourTable leaves a debug line).
bool ToldConsoleOfMissingTable() {
    const DWORD session = WTSGetActiveConsoleSessionId();
    if (session == kNoConsoleSession) {
        return false;
    }
    std::u16string title = u"COLOUR MATCH TABLE";
    std::u16string text = u"External Colour match table not loaded. Aborting";
    DWORD response = 0;
    WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, session, title.data(),
                    static_cast<DWORD>(title.size() * sizeof(WCHAR)), text.data(),
                    static_cast<DWORD>(text.size() * sizeof(WCHAR)), MB_ICONINFORMATION, 0,
                    &response, FALSE);
    return true;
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
    if (NeedsColourTable(pdev->Devmode.priv) && !LoadColourTable(*pdev) &&
        ToldConsoleOfMissingTable()) {
        return FALSE;
    }
    TakeColourPercentages(*pdev);
    return TRUE;
}
EXPORT_GUARD(FALSE)
