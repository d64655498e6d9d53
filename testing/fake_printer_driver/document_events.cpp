// The fake driver's user-interface library: DrvDocumentEvent.
#include <algorithm>
#include <cstddef>
#include <string>

#include <platform_extensions.h>
#include <winddiui.h>

#include "driver_state.h"

namespace fake_driver {
namespace {

int AnswerFilter(ULONG outputSize, PVOID output) {
    const Settings& settings = Driver().settings;
    if (!settings.answersFilter || outputSize < sizeof(DOCEVENT_FILTER))
        return DOCUMENTEVENT_UNSUPPORTED;
    auto* filter = static_cast<DOCEVENT_FILTER*>(output);
    filter->cElementsNeeded = static_cast<UINT>(settings.filter.size());
    filter->cElementsReturned =
        std::min<UINT>(filter->cElementsAllocated, static_cast<UINT>(settings.filter.size()));
    auto* calls = reinterpret_cast<DWORD*>(static_cast<BYTE*>(output) +
                                           offsetof(DOCEVENT_FILTER, aDocEventCall));
    for (UINT i = 0; i < filter->cElementsReturned; ++i)
        calls[i] = settings.filter[i];
    return DOCUMENTEVENT_SUCCESS;
}

std::string EventLine(HDC hdc, int event, PVOID input) {
    std::string line = "Event " + std::to_string(event);
    if (event == DOCUMENTEVENT_CREATEDCPRE) {
        const auto* pre = static_cast<const DOCEVENT_CREATEDCPRE*>(input);
        line += ' ';
        line += Narrow(pre->pszDevice) + " ic=" + std::to_string(pre->bIC);
    } else if (event == DOCUMENTEVENT_ESCAPE) {
        line += ' ';
        line += Hex(static_cast<const DOCEVENT_ESCAPE*>(input)->iEscape);
    } else if (event != DOCUMENTEVENT_QUERYFILTER && !hdc) {
        line += " hdc=null";
    }
    return line;
}

void EscapeBack(HDC hdc, int escape) {
    const DWORD handle = 0x1234;
    ExtEscape(hdc, escape, sizeof(handle), reinterpret_cast<LPCSTR>(&handle), 0, nullptr);
}

}  // namespace
}  // namespace fake_driver

DLLEXPORT int DrvDocumentEvent(HANDLE printer, HDC hdc, int event, ULONG, PVOID input,
                               ULONG outputSize, PVOID output) {
    using namespace fake_driver;
    Note(EventLine(hdc, event, input) + (printer ? "" : " printer=null"));
    const Settings settings = Driver().settings;
    if (event == DOCUMENTEVENT_QUERYFILTER)
        return AnswerFilter(outputSize, output);
    if (event == settings.failingEvent)
        return DOCUMENTEVENT_FAILURE;
    if (event == DOCUMENTEVENT_ENDPAGE && settings.escapeAtEndPage)
        EscapeBack(hdc, settings.escapeAtEndPage);
    return settings.answer;
}
