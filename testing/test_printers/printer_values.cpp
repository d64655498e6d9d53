#include "printer_values.h"

#include <cstring>

#include <gtest/gtest.h>

std::optional<PrinterValue> ReadPrinterValue(HANDLE printer, std::u16string name) {
    DWORD needed = 0;
    DWORD type = REG_NONE;
    GetPrinterDataW(printer, name.data(), &type, nullptr, 0, &needed);
    PrinterValue value{REG_NONE, std::vector<BYTE>(needed)};
    if (GetPrinterDataW(printer, name.data(), &value.type, value.bytes.data(), needed, &needed) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

std::optional<DWORD> ReadDword(HANDLE printer, std::u16string name) {
    const std::optional<PrinterValue> value = ReadPrinterValue(printer, name);
    if (!value || value->type != REG_DWORD || value->bytes.size() != sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD number = 0;
    std::memcpy(&number, value->bytes.data(), sizeof(number));
    return number;
}

void WriteDword(HANDLE printer, std::u16string name, DWORD value) {
    ASSERT_EQ(SetPrinterDataW(printer, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&value),
                              sizeof(value)),
              static_cast<DWORD>(ERROR_SUCCESS));
}

void WriteText(HANDLE printer, std::u16string name, const std::u16string& text) {
    ASSERT_EQ(SetPrinterDataW(printer, name.data(), REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<WCHAR*>(text.c_str())),
                              static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))),
              static_cast<DWORD>(ERROR_SUCCESS));
}
