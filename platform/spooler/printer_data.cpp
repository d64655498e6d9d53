#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "spooler/printer_handles.h"
#include "spooler/printer_store.h"

using namespace platform;
using namespace platform::spooler;

namespace {

// The printer-data key of a printer handle, or the error that stops the call. Reading needs
// a handle that may use the printer, writing one that administers it.
DWORD OpenDataKey(HANDLE handle, bool forWriting, RegKey& key) {
    const DWORD rights =
        forWriting ? PRINTER_ACCESS_ADMINISTER : PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER;
    const auto open = FindPrinterWith(handle, rights);
    if (!open)
        return GetLastError();
    key = OpenPrinterDataKey(open->printerName, forWriting);
    return key ? ERROR_SUCCESS : ERROR_INVALID_PRINTER_NAME;
}

}  // namespace

DWORD GetPrinterDataW(HANDLE handle, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                      LPDWORD needed) try {
    RegKey key;
    if (const DWORD status = OpenDataKey(handle, false, key); status != ERROR_SUCCESS)
        return status;
    DWORD length = size;
    const LSTATUS status = RegQueryValueExW(key.get(), valueName, nullptr, type, data, &length);
    if (needed != nullptr)
        *needed = length;
    if (status == ERROR_SUCCESS && data == nullptr && length > 0)
        return ERROR_MORE_DATA;
    return static_cast<DWORD>(status);
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

DWORD SetPrinterDataW(HANDLE handle, LPWSTR valueName, DWORD type, LPBYTE data, DWORD size) try {
    if (valueName == nullptr)
        return ERROR_INVALID_PARAMETER;
    RegKey key;
    if (const DWORD status = OpenDataKey(handle, true, key); status != ERROR_SUCCESS)
        return status;
    return static_cast<DWORD>(RegSetValueExW(key.get(), valueName, 0, type, data, size));
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

DWORD DeletePrinterDataW(HANDLE handle, LPWSTR valueName) try {
    RegKey key;
    if (const DWORD status = OpenDataKey(handle, true, key); status != ERROR_SUCCESS)
        return status;
    return static_cast<DWORD>(RegDeleteValueW(key.get(), valueName));
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)
