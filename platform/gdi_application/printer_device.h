// What a printer DC (or information context) holds of its printer: the spooler's handle, the
// user-interface library's document events, the graphics library, the PDEV with its page
// surface, and the state of the document being printed. The PDEV is disabled and the
// libraries released when the last owner lets go.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi_application/document_events.h"
#include "gdi_application/graphics_driver.h"
#include "gdi_application/pdev.h"

namespace platform::gdi {

struct PrinterCloser {
    void operator()(HANDLE printer) const;
};
using PrinterHandle = std::unique_ptr<void, PrinterCloser>;

enum class DocumentPhase { None, InDocument, InPage };

struct DocumentState {
    DocumentPhase phase = DocumentPhase::None;
    DWORD jobId = 0;
    int pagesStarted = 0;
    std::optional<std::u16string> name;  // as DrvStartDoc received it; none without a name
};

struct PrinterDevice {
    PrinterHandle printer;
    std::u16string printerName;
    std::u16string driverName;
    std::unique_ptr<DocumentEvents> events;
    std::shared_ptr<GraphicsDriver> driver;
    std::vector<BYTE> devmode;  // the DEVMODE the PDEV was made with; empty: none
    Pdev pdev;
    bool informationOnly = false;
    DocumentState document;

    PrinterDevice() = default;
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;
    ~PrinterDevice();

    HANDLE Printer() const { return printer.get(); }
    DEVMODEW* Devmode() {
        return devmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(devmode.data());
    }
    // The driver's answer; DOCUMENTEVENT_UNSUPPORTED without a user-interface library.
    int SendEvent(HDC hdc, int event, ULONG inputSize = 0, PVOID input = nullptr,
                  ULONG outputSize = 0, PVOID output = nullptr) const {
        return events ? events->Send(hdc, event, inputSize, input, outputSize, output)
                      : DOCUMENTEVENT_UNSUPPORTED;
    }
};

}  // namespace platform::gdi
