#include "printer_data_values.h"

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

namespace {

BOOL WriteValue(HANDLE printer, const WCHAR* name, DWORD type, const void* data, DWORD size) {
    const DWORD status = SetPrinterDataW(printer, const_cast<LPWSTR>(name), type,
                                         static_cast<LPBYTE>(const_cast<void*>(data)), size);
    if (status != ERROR_SUCCESS)
        return platform::Fail(status);
    return TRUE;
}

}  // namespace

std::optional<DWORD> ReadPrinterDword(HANDLE printer, const WCHAR* name) {
    DWORD value = 0;
    DWORD type = REG_NONE;
    DWORD needed = 0;
    const DWORD status = GetPrinterDataW(printer, const_cast<LPWSTR>(name), &type,
                                         reinterpret_cast<LPBYTE>(&value), sizeof(value), &needed);
    if (status != ERROR_SUCCESS || type != REG_DWORD || needed != sizeof(value)) {
        return std::nullopt;
    }
    return value;
}

BOOL WritePrinterDword(HANDLE printer, const WCHAR* name, DWORD value) {
    return WriteValue(printer, name, REG_DWORD, &value, sizeof(value));
}

BOOL WritePrinterBinary(HANDLE printer, const WCHAR* name, const void* data, DWORD size) {
    return WriteValue(printer, name, REG_BINARY, data, size);
}
