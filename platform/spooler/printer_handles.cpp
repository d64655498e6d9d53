#include "spooler/printer_handles.h"

#include "base/win_errors.h"

namespace platform::spooler {

HandleTable<OpenPrinter>& PrinterHandles() {
    static HandleTable<OpenPrinter> handles;
    return handles;
}

std::shared_ptr<OpenPrinter> FindOpenPrinter(HANDLE handle) {
    auto printer = PrinterHandles().Find(handle);
    if (!printer) SetLastError(ERROR_INVALID_HANDLE);
    return printer;
}

}  // namespace platform::spooler
