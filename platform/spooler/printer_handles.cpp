#include "spooler/printer_handles.h"

#include <platform_extensions.h>
#include <windows.h>

#include "base/handle_table.h"
#include "spooler/job_lifecycle.h"

namespace platform::spooler {
namespace {

// A session's printer handles; when the session ends, what they left unfinished goes.
struct SessionPrinters {
    HandleTable<OpenPrinter> handles;

    SessionPrinters() = default;
    SessionPrinters(const SessionPrinters&) = delete;
    SessionPrinters& operator=(const SessionPrinters&) = delete;
    ~SessionPrinters() {
        for (const std::shared_ptr<OpenPrinter>& open : handles.RemoveAll())
            DropUnfinishedJobs(*open);
    }
};

HandleTable<OpenPrinter>& HandlesOf(service::Session& session) {
    return session.Keep<SessionPrinters>().handles;
}

}  // namespace

HANDLE AddPrinterHandle(service::Session& session, std::shared_ptr<OpenPrinter> open) {
    return HandlesOf(session).Add(std::move(open));
}

std::shared_ptr<OpenPrinter> FindOpenPrinter(service::Session& session, HANDLE handle) {
    auto printer = HandlesOf(session).Find(handle);
    if (!printer)
        SetLastError(ERROR_INVALID_HANDLE);
    return printer;
}

std::shared_ptr<OpenPrinter> FindPrinterWith(service::Session& session, HANDLE handle,
                                             DWORD rights) {
    auto printer = FindOpenPrinter(session, handle);
    if (!printer)
        return nullptr;
    if (printer->printerName.empty())
        return Fail(ERROR_INVALID_HANDLE, nullptr);
    if ((printer->access & rights) == 0)
        return Fail(ERROR_ACCESS_DENIED, nullptr);
    return printer;
}

std::shared_ptr<OpenPrinter> RemovePrinterHandle(service::Session& session, HANDLE handle) {
    return HandlesOf(session).Remove(handle);
}

}  // namespace platform::spooler
