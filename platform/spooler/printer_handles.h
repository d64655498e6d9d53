// Open printer handles and what each one is doing: the document it spools and the jobs it
// added.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/handle_table.h"

namespace platform::spooler {

// A document between StartDocPrinter and EndDocPrinter: its job and open spool file.
struct SpoolingDocument {
    DWORD jobId = 0;
    int fd = -1;
};

struct OpenPrinter {
    std::u16string printerName;  // empty for a handle on the print server
    DWORD access = 0;            // the rights granted at opening
    std::u16string datatype;     // from the defaults given at opening; empty: the printer's
    std::vector<BYTE> devmode;   // likewise

    std::mutex mutex;  // guards the two below
    std::optional<SpoolingDocument> document;
    std::set<DWORD> addedJobs;  // added with AddJob and not yet scheduled
};

HandleTable<OpenPrinter>& PrinterHandles();
HANDLE AddPrinterHandle(std::u16string printerName, DWORD access);
// The open printer behind a handle; null with ERROR_INVALID_HANDLE for a bad handle.
std::shared_ptr<OpenPrinter> FindOpenPrinter(HANDLE handle);
// A handle on a printer (not the server) that holds one of `rights`; null with the last
// error (ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED) otherwise.
std::shared_ptr<OpenPrinter> FindPrinterWith(HANDLE handle, DWORD rights);

}  // namespace platform::spooler
