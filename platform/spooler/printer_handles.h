// Open printer handles.
#pragma once

#include <memory>
#include <string>

#include "base/handle_table.h"

namespace platform::spooler {

struct OpenPrinter {
    std::u16string printerName;  // empty for a handle on the print server
    DWORD access = 0;
};

HandleTable<OpenPrinter>& PrinterHandles();
// The open printer behind a handle; null with ERROR_INVALID_HANDLE for a bad handle.
std::shared_ptr<OpenPrinter> FindOpenPrinter(HANDLE handle);

}  // namespace platform::spooler
