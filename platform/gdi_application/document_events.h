// The document events of a printer DC: the printer's user-interface library, loaded while the
// DC lives, and the events its DrvDocumentEvent asked for with DOCUMENTEVENT_QUERYFILTER.
// docs/gdi-application.md gives the points where they are sent.
#pragma once

#include <bitset>
#include <memory>
#include <string>

#include <winddiui.h>

#include "gdi_application/loaded_module.h"

namespace platform::gdi {

class DocumentEvents {
public:
    // Null when the library does not load or does not export DrvDocumentEvent: the DC then
    // works without events.
    static std::unique_ptr<DocumentEvents> Load(const std::u16string& configFile, HANDLE printer);
    DocumentEvents(const DocumentEvents&) = delete;
    DocumentEvents& operator=(const DocumentEvents&) = delete;

    // The driver's answer; DOCUMENTEVENT_UNSUPPORTED for an event its filter leaves out.
    int Send(HDC hdc, int event, ULONG inputSize = 0, PVOID input = nullptr, ULONG outputSize = 0,
             PVOID output = nullptr) const;

private:
    DocumentEvents(const std::u16string& configFile, HANDLE printer);
    void AskFilter();

    LoadedModule module_;
    PFN_DrvDocumentEvent function_ = nullptr;
    HANDLE printer_;
    std::bitset<32> wanted_;
};

}  // namespace platform::gdi
