#include "spooler/printer_handles.h"

#include <platform_extensions.h>
#include <windows.h>

namespace platform::spooler {

// Never destroyed: the engine's threads and driver modules may use handles up to the end.
HandleTable<OpenPrinter>& PrinterHandles() {
    static auto* handles = new HandleTable<OpenPrinter>;
    return *handles;
}

HANDLE AddPrinterHandle(std::u16string printerName, DWORD access) {
    auto open = std::make_shared<OpenPrinter>();
    open->printerName = std::move(printerName);
    open->access = access;
    return PrinterHandles().Add(std::move(open));
}

std::shared_ptr<OpenPrinter> FindOpenPrinter(HANDLE handle) {
    auto printer = PrinterHandles().Find(handle);
    if (!printer)
        SetLastError(ERROR_INVALID_HANDLE);
    return printer;
}

std::shared_ptr<OpenPrinter> FindPrinterWith(HANDLE handle, DWORD rights) {
    auto printer = FindOpenPrinter(handle);
    if (!printer)
        return nullptr;
    if (printer->printerName.empty())
        return Fail(ERROR_INVALID_HANDLE, nullptr);
    if ((printer->access & rights) == 0)
        return Fail(ERROR_ACCESS_DENIED, nullptr);
    return printer;
}

}  // namespace platform::spooler
