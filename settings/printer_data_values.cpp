#include "printer_data_values.h"

#include <cstring>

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

std::optional<DWORD> FourBytesOf(const std::optional<PrinterDataValue>& value) {
    if (!value || value->bytes.size() != sizeof(DWORD))
        return std::nullopt;
    DWORD number = 0;
    std::memcpy(&number, value->bytes.data(), sizeof(number));
    return number;
}

}  // namespace

std::optional<PrinterDataValue> ReadPrinterData(HANDLE printer, const WCHAR* name, DWORD maxBytes) {
    PrinterDataValue value;
    value.bytes.resize(maxBytes);
    DWORD needed = 0;
    const DWORD status = GetPrinterDataW(printer, const_cast<LPWSTR>(name), &value.type,
                                         value.bytes.data(), maxBytes, &needed);
    if (status != ERROR_SUCCESS || needed > maxBytes)
        return std::nullopt;
    value.bytes.resize(needed);
    return value;
}

std::optional<DWORD> ReadPrinterDword(HANDLE printer, const WCHAR* name) {
    const auto value = ReadPrinterData(printer, name, sizeof(DWORD));
    return value && value->type == REG_DWORD ? FourBytesOf(value) : std::nullopt;
}

std::optional<DWORD> ReadPrinterFourBytes(HANDLE printer, const WCHAR* name) {
    return FourBytesOf(ReadPrinterData(printer, name, sizeof(DWORD)));
}

BOOL WritePrinterDword(HANDLE printer, const WCHAR* name, DWORD value) {
    return WriteValue(printer, name, REG_DWORD, &value, sizeof(value));
}

BOOL WritePrinterBinary(HANDLE printer, const WCHAR* name, const void* data, DWORD size) {
    return WriteValue(printer, name, REG_BINARY, data, size);
}
