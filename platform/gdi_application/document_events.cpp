#include "gdi_application/document_events.h"

#include <cstddef>
#include <vector>

namespace platform::gdi {
namespace {

constexpr UINT kFilterSlots = DOCUMENTEVENT_LAST;

}  // namespace

DocumentEvents::DocumentEvents(const std::u16string& configFile, HANDLE printer)
    : module_(configFile), printer_(printer) {}

std::unique_ptr<DocumentEvents> DocumentEvents::Load(const std::u16string& configFile,
                                                     HANDLE printer) {
    std::unique_ptr<DocumentEvents> events(new DocumentEvents(configFile, printer));
    if (!events->module_.Handle())
        return nullptr;
    events->function_ = events->module_.Export<PFN_DrvDocumentEvent>("DrvDocumentEvent");
    if (!events->function_)
        return nullptr;
    events->AskFilter();
    return events;
}

// A driver that answers with a filter of one to kFilterSlots events gets those; any other
// answer asks for every event.
void DocumentEvents::AskFilter() {
    const size_t bytes = sizeof(DOCEVENT_FILTER) + (kFilterSlots - 1) * sizeof(DWORD);
    std::vector<DWORD> storage((bytes + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    auto* filter = reinterpret_cast<DOCEVENT_FILTER*>(storage.data());
    filter->cbSize = static_cast<UINT>(bytes);
    filter->cElementsAllocated = kFilterSlots;
    const int answer = function_(printer_, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr,
                                 static_cast<ULONG>(bytes), filter);
    const UINT returned = filter->cElementsReturned;
    if (answer != DOCUMENTEVENT_SUCCESS || returned == 0 || returned > kFilterSlots) {
        wanted_.set();
        return;
    }
    const DWORD* calls = storage.data() + offsetof(DOCEVENT_FILTER, aDocEventCall) / sizeof(DWORD);
    for (UINT i = 0; i < returned; ++i) {
        if (calls[i] < wanted_.size())
            wanted_.set(calls[i]);
    }
}

int DocumentEvents::Send(HDC hdc, int event, ULONG inputSize, PVOID input, ULONG outputSize,
                         PVOID output) const {
    if (event < 0 || static_cast<size_t>(event) >= wanted_.size() || !wanted_.test(event))
        return DOCUMENTEVENT_UNSUPPORTED;
    return function_(printer_, hdc, event, inputSize, input, outputSize, output);
}

}  // namespace platform::gdi
