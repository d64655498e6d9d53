// The printers a session has open and what each handle is doing: the document it spools and
// the jobs it added. The session's end closes them as ClosePrinter does.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "base/descriptor.h"
#include "service/session.h"
#include "spooler/port_monitors.h"

namespace platform::spooler {

// A document between StartDocPrinter and EndDocPrinter: its job and open spool file.
struct SpoolingDocument {
    DWORD jobId = 0;
    Descriptor spoolFile;
};

struct OpenPrinter {
    std::u16string printerName;    // empty for a handle on the print server or a port's channel
    std::shared_ptr<XcvPort> xcv;  // a port's configuration channel (",XcvPort <name>")
    DWORD access = 0;              // the rights granted at opening
    std::u16string datatype;       // from the defaults given at opening; empty: the printer's
    std::vector<BYTE> devmode;     // likewise

    std::mutex mutex;  // guards the two below
    std::optional<SpoolingDocument> document;
    std::set<DWORD> addedJobs;  // added with AddJob and not yet scheduled
};

HANDLE AddPrinterHandle(service::Session& session, std::shared_ptr<OpenPrinter> open);
// The session's open printer behind a handle; null with ERROR_INVALID_HANDLE for a bad handle.
std::shared_ptr<OpenPrinter> FindOpenPrinter(service::Session& session, HANDLE handle);
// A handle on a printer (not the server) that holds one of `rights`; null with the last
// error (ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED) otherwise.
std::shared_ptr<OpenPrinter> FindPrinterWith(service::Session& session, HANDLE handle,
                                             DWORD rights);
// Forgets the handle; null for a bad one.
std::shared_ptr<OpenPrinter> RemovePrinterHandle(service::Session& session, HANDLE handle);

}  // namespace platform::spooler
