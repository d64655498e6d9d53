#include "status_key.h"

#include <cstring>
#include <string>
#include <vector>

#include <winspool.h>

#include "debug_log.h"
#include "monitor_variant.h"
#include "printer_value_writers.h"

namespace monitor {
namespace {

constexpr size_t kDescriptorBytes = 256;
constexpr size_t kMaxPortChars = 511;

void SetText(HKEY key, LPCWSTR name, std::u16string_view text) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                   static_cast<DWORD>(text.size() * sizeof(char16_t)));
}

void SetNumber(HKEY key, LPCWSTR name, DWORD value) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// The printer's driver name from PRINTER_INFO_2; nothing (with a log line) when the printer
// cannot be read.
bool ReadDriverName(const PortInstance& port, std::u16string& driver) {
    const HANDLE printer = OpenPortPrinter(port);
    if (printer == nullptr) {
        DebugLog("OpenPrinter() FAILED; err = %d\n", static_cast<int>(GetLastError()));
        return false;
    }
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    const bool read =
        needed >= sizeof(PRINTER_INFO_2W) && GetPrinterW(printer, 2, info.data(), needed, &needed);
    if (!read) {
        DebugLog("GetPrinter() returned error %d\n", static_cast<int>(GetLastError()));
    } else {
        const auto* printerInfo = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
        if (printerInfo->pDriverName != nullptr)
            driver = printerInfo->pDriverName;
    }
    ClosePrinter(printer);
    return read;
}

// The port name, at most 511 characters, cut at its last ",".
std::u16string_view PortWithoutSuffix(std::u16string_view port) {
    port = port.substr(0, kMaxPortChars);
    const size_t comma = port.rfind(u',');
    return comma == std::u16string_view::npos ? port : port.substr(0, comma);
}

}  // namespace

void WriteStatusKey(const PortInstance& port, const char* descriptor, DWORD statusCode,
                    DWORD action) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kStatusKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    std::u16string driver;
    if (ReadDriverName(port, driver)) {
        SetText(key, u"Driver", driver);
        if (!ThisMonitor().tarvo) {
            char field[kDescriptorBytes] = {};
            if (descriptor != nullptr)
                strncpy(field, descriptor, sizeof(field) - 1);
            RegSetValueExW(key, u"StatusDescriptor", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(field), sizeof(field));
        }
        SetText(key, u"Printer", port.printerName);
        SetText(key, u"Port", PortWithoutSuffix(port.portName));
        SetNumber(key, u"StatusCode", statusCode);
        SetNumber(key, u"Action", action == kFirmwareCheckDue ? 0 : action);
        SetNumber(key, u"FWCheck", action == kFirmwareCheckDue ? 1 : 0);
    }
    RegCloseKey(key);
}

void WriteStatusKeyAgain(const PortInstance& port) {
    if (port.statusValues == nullptr)
        return;
    const StatusKeyValues& values = *port.statusValues;
    WriteStatusKey(port, values.descriptor, values.statusCode, values.action);
}

}  // namespace monitor
