#include "settings_lock.h"

#include <algorithm>

#include <winspool.h>

#include "printer_data.h"
#include "printer_data_values.h"
#include "printer_info.h"
#include "user_settings_key.h"

namespace {

constexpr WCHAR kLockValue[] = u"GUIDISABLE";

LSTATUS WriteLock(HKEY key, DWORD value) {
    return RegSetValueExW(key, kLockValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value));
}

}  // namespace

BOOL WriteUserSettingsLock(bool locked) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kUserSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return FALSE;
    }
    const LSTATUS status = WriteLock(key, locked ? 1 : 0);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

DWORD ReadUserSettingsLock() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kUserSettingsKey, 0, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        return 0;
    DWORD value = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key, kLockValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
        value = 0;
        WriteLock(key, value);
    }
    RegCloseKey(key);
    return value;
}

BOOL WritePrinterSettingsLock(const PDEV& pdev, bool locked) {
    const InfoBlock<PRINTER_INFO_2W> info = GetPrinterInfo2(pdev.Printer);
    PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
    HANDLE printer = nullptr;
    if (!info || !OpenPrinterW(info->pPrinterName, &printer, &administer))
        return FALSE;
    const BOOL written = WritePrinterDword(printer, kLockValue, locked ? 1 : 0);
    ClosePrinter(printer);
    return written;
}

bool ReadPrinterSettingsLock(const PDEV& pdev) {
    const auto value = ReadPdevPrinterData(pdev, kLockValue, sizeof(DWORD));
    return value && value->bytes.size() == sizeof(DWORD) &&
           std::any_of(value->bytes.begin(), value->bytes.end(), [](BYTE b) { return b != 0; });
}
