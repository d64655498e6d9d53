#include "dev_query_print.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <platform_extensions.h>
#include <windows.h>

#include "devmode_defaults.h"
#include "devmode_merge.h"
#include "devmode_sanitize.h"
#include "driver_module.h"
#include "match_devmode_form.h"

namespace {

constexpr int kRefusalTextChars = 1024;
constexpr LONG kCardFormWidth = 85600;  // thousandths of a millimetre

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};
using DevmodeCopy = std::unique_ptr<DEVMODEW, FreeBlock>;

DevmodeCopy CopyOfDevmode(const DEVMODEW* devmode, size_t bytes) {
    DevmodeCopy copy(static_cast<DEVMODEW*>(std::malloc(bytes)));
    if (copy) {
        std::memcpy(copy.get(), devmode, bytes);
    }
    return copy;
}

BOOL Refuse(DEVQUERYPRINT_INFO& info, UINT textId) {
    WCHAR text[kRefusalTextChars] = {};
    const int length = std::max(LoadStringW(DriverModule(), textId, text, kRefusalTextChars), 0);
    info.cchNeeded = static_cast<DWORD>(length) + 1;
    if (info.pszErrorStr != nullptr && info.cchErrorStr > 0) {
        const DWORD copied = std::min<DWORD>(static_cast<DWORD>(length), info.cchErrorStr - 1);
        std::copy_n(text, copied, info.pszErrorStr);
        info.pszErrorStr[copied] = u'\0';
    }
    return FALSE;
}

bool FitsCard(const MatchedForm& form) {
    FormRecord record;
    return form.size.cx <= kCardFormWidth && CheckFormFitsCard(form.Info(), record);
}

bool FeedsByHand(const DEVMODEW& dm) {
    return (dm.dmFields & DM_DEFAULTSOURCE) &&
           (dm.dmDefaultSource == DMBIN_MANUAL || dm.dmDefaultSource == DMBIN_ENVMANUAL);
}

}  // namespace

DLLEXPORT BOOL DevQueryPrintEx(PDEVQUERYPRINT_INFO info) try {
    if (info == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (info->pDevMode == nullptr) {
        return TRUE;
    }
    const size_t jobBytes = StatedDevmodeSize(info->pDevMode);
    DriverDevmode work;
    BuildDefaultDevmode(work, nullptr);
    if (!MergeDevmode(work, info->pDevMode, jobBytes)) {
        return Refuse(*info, kTextSettingsUnreadable);
    }
    // Matching adjusts the DEVMODE it is given; the job's own stays as it is.
    const DevmodeCopy job = CopyOfDevmode(info->pDevMode, jobBytes);
    if (!job) {
        return Refuse(*info, kTextNoMemory);
    }
    MatchedForm form;
    switch (MatchDevmodeToForms(info->hPrinter, job.get(), jobBytes, form)) {
        case kFormCustom:
            return FitsCard(form) ? TRUE : Refuse(*info, kTextCustomSizeTooLarge);
        case kFormMatched:
            return !FeedsByHand(work.dm) || FitsCard(form)
                       ? TRUE
                       : Refuse(*info, kTextFormNotForManualFeed);
        default:
            return Refuse(*info, kTextNoMatchingForm);
    }
}
EXPORT_GUARD(FALSE)
