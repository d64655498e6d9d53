#include "drv_upgrade_printer.h"

#include <platform_extensions.h>
#include <windows.h>

#include "driver_module.h"
#include "firmware_check_date.h"
#include "printer_data_record.h"
#include "printer_data_values.h"

namespace {

constexpr DWORD kTcpMaxDataRetransmissions = 7;
constexpr DWORD kBytesPerKilobyte = 1024;

void LimitTcpRetransmissions() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters",
                      0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return;
    }
    const DWORD value = kTcpMaxDataRetransmissions;
    RegSetValueExW(key, u"TcpMaxDataRetransmissions", 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

BOOL WriteDefaultPrinterData(HANDLE printer) {
    const PrinterDataRecord record = NewPrinterDataRecord();
    const DWORD halftone = (record.flags & kPrinterDataHalftoneFlag) != 0 ? 1 : 0;
    WritePrinterDword(printer, u"FreeMem", record.freeMemory / kBytesPerKilobyte);
    WritePrinterBinary(printer, u"PrinterHT", &halftone, sizeof(halftone));
    return StorePrinterDataRecord(printer, record);
}

BOOL UpgradePrinter(HANDLE printer) {
    CRITICAL_SECTION& lock = UpgradeLock();
    EnterCriticalSection(&lock);
    WritePrinterDword(printer, kFirmwareCheckDateValue, kNoFirmwareCheckDue);
    LimitTcpRetransmissions();
    const BOOL stored = WriteDefaultPrinterData(printer);
    LeaveCriticalSection(&lock);
    return stored;
}

}  // namespace

DLLEXPORT BOOL DrvUpgradePrinter(DWORD level, LPBYTE upgradeInfo) try {
    const auto* info = reinterpret_cast<const DRIVER_UPGRADE_INFO_1*>(upgradeInfo);
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (level != 1 || info == nullptr || !OpenPrinterW(info->pPrinterName, &printer, &allAccess))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const BOOL upgraded = UpgradePrinter(printer);
    ClosePrinter(printer);
    return upgraded;
}
EXPORT_GUARD(FALSE)
