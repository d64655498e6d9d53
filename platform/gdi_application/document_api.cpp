// Documents and pages on a printer DC: the spooler's job, the driver's DrvStartDoc,
// DrvStartPage, DrvSendPage and DrvEndDoc, and the document events around them, in the
// order docs/gdi-application.md gives.
#include <algorithm>
#include <optional>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "gdi_application/device_context.h"
#include "gdi_application/driver_errors.h"
#include "gdi_application/page_capture.h"

using namespace platform::gdi;

namespace {

struct PrinterCall {
    std::shared_ptr<DeviceContext> dc;
    PrinterDevice& device;
    SURFOBJ* surface;
};

// The printer DC behind the handle, in the document phase asked for.
std::optional<PrinterCall> PrinterDcIn(HDC hdc, std::initializer_list<DocumentPhase> phases) {
    auto dc = FindDc(hdc);
    if (!dc)
        return std::nullopt;
    if (!dc->IsPrinter() || !dc->printer->pdev.surface)
        return platform::Fail(ERROR_INVALID_HANDLE, std::nullopt);
    PrinterDevice& device = *dc->printer;
    if (std::find(phases.begin(), phases.end(), device.document.phase) == phases.end())
        return platform::Fail(ERROR_INVALID_PARAMETER, std::nullopt);
    return PrinterCall{dc, device, &device.pdev.surface->object};
}

// A DOCINFOW field that the caller's cbSize covers, else none.
LPCWSTR FieldOf(const DOCINFOW& document, LPCWSTR DOCINFOW::*field, size_t offset) {
    return static_cast<size_t>(document.cbSize) >= offset + sizeof(LPCWSTR) ? document.*field
                                                                            : nullptr;
}

// The spooler's job of the document: its name (or ""), output file and datatype ("RAW" when
// none is given).
DWORD StartJob(HANDLE printer, const DOCINFOW& document) {
    const LPCWSTR output = FieldOf(document, &DOCINFOW::lpszOutput, offsetof(DOCINFOW, lpszOutput));
    const LPCWSTR datatype =
        FieldOf(document, &DOCINFOW::lpszDatatype, offsetof(DOCINFOW, lpszDatatype));
    std::u16string name = document.lpszDocName ? document.lpszDocName : u"";
    std::u16string outputFile = output ? output : u"";
    std::u16string type = datatype && *datatype ? datatype : u"RAW";
    DOC_INFO_1W job{name.data(), output ? outputFile.data() : nullptr, type.data()};
    return StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&job));
}

// After a document event or a driver's hook failed.
int Declined(DWORD fallback) {
    KeepDriverErrorOr(fallback);
    return SP_ERROR;
}

}  // namespace

int StartDocW(HDC hdc, const DOCINFOW* document) try {
    auto call = PrinterDcIn(hdc, {DocumentPhase::None});
    if (!call)
        return SP_ERROR;
    if (!document || document->cbSize < static_cast<int>(offsetof(DOCINFOW, lpszOutput)))
        return platform::Fail(ERROR_INVALID_PARAMETER, SP_ERROR);
    SetLastError(ERROR_SUCCESS);
    if (call->device.SendEvent(hdc, DOCUMENTEVENT_STARTDOC, sizeof(document), &document) ==
        DOCUMENTEVENT_FAILURE) {
        return Declined(ERROR_CANCELLED);
    }
    const DWORD jobId = StartJob(call->device.Printer(), *document);
    if (jobId == 0)
        return SP_ERROR;
    std::optional<std::u16string> name;
    if (document->lpszDocName)
        name = document->lpszDocName;
    SetLastError(ERROR_SUCCESS);
    LPWSTR nameForDriver = name ? name->data() : nullptr;
    if (!call->device.driver->CallOr<PFN_DrvStartDoc>(INDEX_DrvStartDoc, TRUE, call->surface,
                                                      nameForDriver, jobId)) {
        AbortPrinter(call->device.Printer());
        return Declined(ERROR_GEN_FAILURE);
    }
    call->device.document = {DocumentPhase::InDocument, jobId, 0, name};
    auto posted = static_cast<LONG>(jobId);
    call->device.SendEvent(hdc, DOCUMENTEVENT_STARTDOCPOST, sizeof(posted), &posted);
    return static_cast<int>(jobId);
}
EXPORT_GUARD(SP_ERROR)

int StartPage(HDC hdc) try {
    auto call = PrinterDcIn(hdc, {DocumentPhase::InDocument});
    if (!call)
        return SP_ERROR;
    SetLastError(ERROR_SUCCESS);
    if (call->device.SendEvent(hdc, DOCUMENTEVENT_STARTPAGE) == DOCUMENTEVENT_FAILURE)
        return Declined(ERROR_CANCELLED);
    const HANDLE printer = call->device.Printer();
    if (!StartPagePrinter(printer))
        return SP_ERROR;
    SetLastError(ERROR_SUCCESS);
    if (!call->device.driver->CallOr<PFN_DrvStartPage>(INDEX_DrvStartPage, TRUE, call->surface)) {
        EndPagePrinter(printer);
        return Declined(ERROR_GEN_FAILURE);
    }
    call->device.document.phase = DocumentPhase::InPage;
    ++call->device.document.pagesStarted;
    return 1;
}
EXPORT_GUARD(SP_ERROR)

int EndPage(HDC hdc) try {
    auto call = PrinterDcIn(hdc, {DocumentPhase::InPage});
    if (!call)
        return SP_ERROR;
    PrinterDevice& device = call->device;
    device.document.phase = DocumentPhase::InDocument;
    device.SendEvent(hdc, DOCUMENTEVENT_ENDPAGE);  // the system ignores the answer
    SavePageIfAsked(*call->dc);
    SetLastError(ERROR_SUCCESS);
    const BOOL sent =
        device.driver->CallOr<PFN_DrvSendPage>(INDEX_DrvSendPage, TRUE, call->surface);
    if (!sent)
        KeepDriverErrorOr(ERROR_GEN_FAILURE);
    const BOOL ended = EndPagePrinter(device.Printer());
    return sent && ended ? 1 : SP_ERROR;
}
EXPORT_GUARD(SP_ERROR)

int EndDoc(HDC hdc) try {
    auto call = PrinterDcIn(hdc, {DocumentPhase::InDocument, DocumentPhase::InPage});
    if (!call)
        return SP_ERROR;
    PrinterDevice& device = call->device;
    if (device.document.phase == DocumentPhase::InPage)
        EndPage(hdc);
    device.SendEvent(hdc, DOCUMENTEVENT_ENDDOCPRE);
    SetLastError(ERROR_SUCCESS);
    const BOOL ended =
        device.driver->CallOr<PFN_DrvEndDoc>(INDEX_DrvEndDoc, TRUE, call->surface, FLONG{0});
    if (!ended)
        KeepDriverErrorOr(ERROR_GEN_FAILURE);
    const BOOL closed = EndDocPrinter(device.Printer());
    device.document = {};
    device.SendEvent(hdc, DOCUMENTEVENT_ENDDOCPOST);
    return ended && closed ? 1 : SP_ERROR;
}
EXPORT_GUARD(SP_ERROR)

int AbortDoc(HDC hdc) try {
    auto call = PrinterDcIn(hdc, {DocumentPhase::InDocument, DocumentPhase::InPage});
    if (!call)
        return SP_ERROR;
    PrinterDevice& device = call->device;
    device.SendEvent(hdc, DOCUMENTEVENT_ABORTDOC);
    device.driver->CallOr<PFN_DrvEndDoc>(INDEX_DrvEndDoc, TRUE, call->surface, FLONG{ED_ABORTDOC});
    AbortPrinter(device.Printer());
    device.document = {};
    return 1;
}
EXPORT_GUARD(SP_ERROR)
