#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "files/system_errors.h"
#include "spooler/engine_activity.h"
#include "spooler/job_lifecycle.h"
#include "spooler/job_queue.h"
#include "spooler/printer_handles.h"
#include "spooler/spooler_requests.h"

using namespace platform;
using namespace platform::spooler;

namespace {

// WritePrinter's data goes to the engine in pieces of at most this size.
constexpr DWORD kWritePiece = 1 << 20;

// Runs `work` on the handle's document under the handle's lock; ERROR_SPL_NO_STARTDOC
// without one.
template <typename Work>
BOOL WithDocument(Session& session, HANDLE handle, Work work) {
    const auto open = FindOpenPrinter(session, handle);
    if (!open)
        return FALSE;
    std::lock_guard lock(open->mutex);
    if (!open->document)
        return Fail(ERROR_SPL_NO_STARTDOC);
    return work(*open, *open->document);
}

bool WriteAll(int fd, const BYTE* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The job's output file is opened by the submitting process, with its user's rights, and
// handed to the engine, which may send the job after the process has ended.
DWORD OpenOutputFile(LPCWSTR outputFile, Descriptor& file) {
    if (outputFile == nullptr || *outputFile == 0)
        return ERROR_SUCCESS;
    const auto path = HostPath(WideView(outputFile));
    if (!path)
        return ERROR_PATH_NOT_FOUND;
    file =
        Descriptor(open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666));
    return file ? ERROR_SUCCESS : ErrorFromErrno(errno);
}

BOOL ServeStartDocPrinter(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const JobDocument doc{std::u16string(WideView(in.Optional())),
                          std::u16string(WideView(in.Optional())),
                          std::u16string(WideView(in.Optional()))};
    Descriptor outputFile = in.TakeDescriptor();
    const auto open = FindPrinterWith(session, handle, PRINTER_ACCESS_USE);
    if (!open)
        return FALSE;
    const auto printer = LoadPrinter(open->printerName);
    if (!printer)
        return FALSE;
    std::lock_guard lock(open->mutex);
    if (open->document)
        return Fail(ERROR_INVALID_PARAMETER);
    SpoolingDocument document;
    const DWORD status = CreateJob(session.Who(), *open, *printer, doc, std::move(outputFile),
                                   document.jobId, document.spoolFile);
    if (status != ERROR_SUCCESS)
        return Fail(status);
    out.Put(document.jobId);
    open->document = std::move(document);
    return TRUE;
}

BOOL ServeStartPagePrinter(Session& session, MessageReader& in, MessageWriter&) {
    return WithDocument(session, in.Handle(), [](OpenPrinter& open, SpoolingDocument& document) {
        ChangeJob(
            open.printerName, document.jobId,
            [](JobRecord& job) -> DWORD {
                ++job.totalPages;
                return ERROR_SUCCESS;
            },
            Durability::Unsynced);
        return TRUE;
    });
}

BOOL ServeEndPagePrinter(Session& session, MessageReader& in, MessageWriter&) {
    return WithDocument(session, in.Handle(), [](OpenPrinter&, SpoolingDocument&) { return TRUE; });
}

BOOL ServeWritePrinter(Session& session, MessageReader& in, MessageWriter&) {
    const HANDLE handle = in.Handle();
    const std::span<const BYTE> data = in.Block();
    return WithDocument(session, handle, [&](OpenPrinter&, SpoolingDocument& document) {
        return WriteAll(document.spoolFile.get(), data.data(), data.size())
                   ? TRUE
                   : Fail(ErrorFromErrno(errno));
    });
}

BOOL ServeEndDocPrinter(Session& session, MessageReader& in, MessageWriter&) {
    return WithDocument(session, in.Handle(), [](OpenPrinter& open, SpoolingDocument& document) {
        const DWORD jobId = document.jobId;
        open.document.reset();  // closes the spool file; `document` goes with it
        const DWORD status = CompleteJob(open.printerName, jobId);
        // A job deleted while it was spooled has simply ended.
        return status == ERROR_SUCCESS || status == ERROR_INVALID_PARAMETER ? TRUE : Fail(status);
    });
}

BOOL ServeAbortPrinter(Session& session, MessageReader& in, MessageWriter&) {
    return WithDocument(session, in.Handle(), [](OpenPrinter& open, SpoolingDocument& document) {
        RemoveJob(open.printerName, document.jobId);
        open.document.reset();  // last: `document` is part of it
        NoteEngineChange();
        return TRUE;
    });
}

const bool registered = service::RegisterRequests({
    {kStartDocPrinter, ServeStartDocPrinter},
    {kStartPagePrinter, ServeStartPagePrinter},
    {kEndPagePrinter, ServeEndPagePrinter},
    {kWritePrinter, ServeWritePrinter},
    {kEndDocPrinter, ServeEndDocPrinter},
    {kAbortPrinter, ServeAbortPrinter},
});

}  // namespace

DWORD StartDocPrinterW(HANDLE handle, DWORD level, LPBYTE docInfo) try {
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    const auto* info = reinterpret_cast<const DOC_INFO_1W*>(docInfo);
    if (info == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    Descriptor outputFile;
    if (const DWORD status = OpenOutputFile(info->pOutputFile, outputFile); status != ERROR_SUCCESS)
        return Fail(status);
    MessageWriter arguments =
        Message(handle, OptionalText{info->pDocName}, OptionalText{info->pOutputFile},
                OptionalText{info->pDatatype}, std::move(outputFile));
    DWORD jobId = 0;
    Request(kStartDocPrinter, std::move(arguments), [&](MessageReader& results) {
        jobId = results.Number();
        return TRUE;
    });
    return jobId;
}
EXPORT_GUARD(0)

BOOL StartPagePrinter(HANDLE handle) try { return Request(kStartPagePrinter, Message(handle)); }
EXPORT_GUARD(FALSE)

BOOL EndPagePrinter(HANDLE handle) try { return Request(kEndPagePrinter, Message(handle)); }
EXPORT_GUARD(FALSE)

BOOL WritePrinter(HANDLE handle, LPVOID buffer, DWORD size, LPDWORD written) try {
    if (written != nullptr)
        *written = 0;
    if (buffer == nullptr && size > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    const auto* data = static_cast<const BYTE*>(buffer);
    DWORD sent = 0;
    do {
        const DWORD piece = std::min(size - sent, kWritePiece);
        if (!Request(kWritePrinter, Message(handle, std::span<const BYTE>(data + sent, piece))))
            return FALSE;
        sent += piece;
        if (written != nullptr)
            *written = sent;
    } while (sent < size);
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL EndDocPrinter(HANDLE handle) try { return Request(kEndDocPrinter, Message(handle)); }
EXPORT_GUARD(FALSE)

BOOL AbortPrinter(HANDLE handle) try { return Request(kAbortPrinter, Message(handle)); }
EXPORT_GUARD(FALSE)
