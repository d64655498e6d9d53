#include <unistd.h>

#include <cerrno>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "files/system_errors.h"
#include "spooler/engine_activity.h"
#include "spooler/job_lifecycle.h"
#include "spooler/job_queue.h"
#include "spooler/printer_handles.h"

using namespace platform;
using namespace platform::spooler;

namespace {

// Runs `work` on the handle's document under the handle's lock; ERROR_SPL_NO_STARTDOC
// without one.
template <typename Work>
BOOL WithDocument(HANDLE handle, Work work) {
    const auto open = FindOpenPrinter(handle);
    if (!open)
        return FALSE;
    std::lock_guard lock(open->mutex);
    if (!open->document)
        return Fail(ERROR_SPL_NO_STARTDOC);
    return work(*open, *open->document);
}

bool WriteAll(int fd, const BYTE* data, DWORD size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data += n;
        size -= static_cast<DWORD>(n);
    }
    return true;
}

}  // namespace

DWORD StartDocPrinterW(HANDLE handle, DWORD level, LPBYTE docInfo) try {
    const auto open = FindPrinterWith(handle, PRINTER_ACCESS_USE);
    if (!open)
        return 0;
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    const auto* info = reinterpret_cast<const DOC_INFO_1W*>(docInfo);
    if (info == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const auto printer = LoadPrinter(open->printerName);
    if (!printer)
        return Fail(ERROR_INVALID_PRINTER_NAME);
    std::lock_guard lock(open->mutex);
    if (open->document)
        return Fail(ERROR_INVALID_PARAMETER);
    const JobDocument doc{std::u16string(WideView(info->pDocName)),
                          std::u16string(WideView(info->pOutputFile)),
                          std::u16string(WideView(info->pDatatype))};
    SpoolingDocument document;
    const DWORD status = CreateJob(*open, *printer, doc, document.jobId, document.fd);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    open->document = document;
    return document.jobId;
}
EXPORT_GUARD(0)

BOOL StartPagePrinter(HANDLE handle) try {
    return WithDocument(handle, [](OpenPrinter& open, SpoolingDocument& document) {
        ChangeJob(open.printerName, document.jobId, [](JobRecord& job) -> DWORD {
            ++job.totalPages;
            return ERROR_SUCCESS;
        });
        return TRUE;
    });
}
EXPORT_GUARD(FALSE)

BOOL EndPagePrinter(HANDLE handle) try {
    return WithDocument(handle, [](OpenPrinter&, SpoolingDocument&) { return TRUE; });
}
EXPORT_GUARD(FALSE)

BOOL WritePrinter(HANDLE handle, LPVOID buffer, DWORD size, LPDWORD written) try {
    if (written != nullptr)
        *written = 0;
    return WithDocument(handle, [&](OpenPrinter&, SpoolingDocument& document) {
        if (buffer == nullptr && size > 0)
            return Fail(ERROR_INVALID_PARAMETER);
        if (!WriteAll(document.fd, static_cast<const BYTE*>(buffer), size)) {
            return Fail(ErrorFromErrno(errno));
        }
        if (written != nullptr)
            *written = size;
        return TRUE;
    });
}
EXPORT_GUARD(FALSE)

BOOL EndDocPrinter(HANDLE handle) try {
    return WithDocument(handle, [](OpenPrinter& open, SpoolingDocument& document) {
        const DWORD jobId = document.jobId;
        close(document.fd);
        open.document.reset();
        const DWORD status = CompleteJob(open.printerName, jobId);
        // A job deleted while it was spooled has simply ended.
        return status == ERROR_SUCCESS || status == ERROR_INVALID_PARAMETER ? TRUE : Fail(status);
    });
}
EXPORT_GUARD(FALSE)

BOOL AbortPrinter(HANDLE handle) try {
    return WithDocument(handle, [](OpenPrinter& open, SpoolingDocument& document) {
        close(document.fd);
        RemoveJob(open.printerName, document.jobId);
        open.document.reset();  // last: `document` is part of it
        NoteEngineChange();
        return TRUE;
    });
}
EXPORT_GUARD(FALSE)
