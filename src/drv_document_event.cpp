#include "drv_document_event.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include <platform_extensions.h>

#include "document_split.h"
#include "event_devmode.h"

namespace {

constexpr DWORD kHandledEvents[] = {DOCUMENTEVENT_CREATEDCPRE, DOCUMENTEVENT_STARTPAGE,
                                    DOCUMENTEVENT_ENDPAGE,     DOCUMENTEVENT_ENDDOCPOST,
                                    DOCUMENTEVENT_ABORTDOC,    DOCUMENTEVENT_DELETEDC};
constexpr UINT kHandledEventCount = std::size(kHandledEvents);

// A filter without room for every handled event is left empty: the caller then sends all
// events, and the unhandled ones answer DOCUMENTEVENT_UNSUPPORTED.
int AnswerFilter(ULONG outputSize, PVOID output) {
    constexpr size_t kFilterBytes =
        offsetof(DOCEVENT_FILTER, aDocEventCall) + sizeof(kHandledEvents);
    if (output == nullptr || outputSize < offsetof(DOCEVENT_FILTER, aDocEventCall))
        return DOCUMENTEVENT_UNSUPPORTED;
    auto* filter = static_cast<DOCEVENT_FILTER*>(output);
    filter->cElementsNeeded = kHandledEventCount;
    if (outputSize < kFilterBytes || filter->cElementsAllocated < kHandledEventCount) {
        filter->cElementsReturned = 0;
        return DOCUMENTEVENT_UNSUPPORTED;
    }
    filter->cElementsReturned = kHandledEventCount;
    auto* calls = reinterpret_cast<DWORD*>(static_cast<BYTE*>(output) +
                                           offsetof(DOCEVENT_FILTER, aDocEventCall));
    std::copy(std::begin(kHandledEvents), std::end(kHandledEvents), calls);
    return DOCUMENTEVENT_SUCCESS;
}

void KeepCreatedDcDevmode(ULONG inputSize, PVOID input) {
    const bool given = input != nullptr && inputSize >= sizeof(DOCEVENT_CREATEDCPRE);
    KeepEventDevmode(given ? static_cast<const DOCEVENT_CREATEDCPRE*>(input)->pdm : nullptr);
}

}  // namespace

DLLEXPORT int DrvDocumentEvent(HANDLE printer, HDC hdc, int event, ULONG inputSize, PVOID input,
                               ULONG outputSize, PVOID output) try {
    switch (event) {
        case DOCUMENTEVENT_QUERYFILTER:
            return AnswerFilter(outputSize, output);
        case DOCUMENTEVENT_CREATEDCPRE:
            KeepCreatedDcDevmode(inputSize, input);
            return DOCUMENTEVENT_SUCCESS;
        case DOCUMENTEVENT_STARTPAGE:
            HandOverAtStartPage(hdc);
            return DOCUMENTEVENT_SUCCESS;
        case DOCUMENTEVENT_ENDPAGE:
            return SplitAtEndPage(printer, hdc);
        case DOCUMENTEVENT_ENDDOCPOST:
            FinishDocumentSplit(hdc);
            return DOCUMENTEVENT_SUCCESS;
        case DOCUMENTEVENT_ABORTDOC:
        case DOCUMENTEVENT_DELETEDC:
            DropDocumentSplit(hdc);
            return DOCUMENTEVENT_SUCCESS;
        default:
            return DOCUMENTEVENT_UNSUPPORTED;
    }
}
EXPORT_GUARD(DOCUMENTEVENT_FAILURE)
