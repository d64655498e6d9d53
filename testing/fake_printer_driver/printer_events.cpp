// The fake driver's user-interface library: DrvPrinterEvent and DrvUpgradePrinter, recorded in
// the printer's data.
#include <string>

#include <platform_extensions.h>
#include <winddiui.h>
#include <winspool.h>

#include "driver_state.h"

namespace {

HANDLE OpenForWriting(LPWSTR printerName) {
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    return OpenPrinterW(printerName, &printer, &allAccess) ? printer : nullptr;
}

DWORD ReadDword(HANDLE printer, const char16_t* name) {
    std::u16string text = name;
    DWORD type = 0, value = 0, needed = 0;
    GetPrinterDataW(printer, text.data(), &type, reinterpret_cast<LPBYTE>(&value), 4, &needed);
    return value;
}

void WriteDword(HANDLE printer, const char16_t* name, DWORD value) {
    std::u16string text = name;
    SetPrinterDataW(printer, text.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4);
}

}  // namespace

DLLEXPORT BOOL DrvPrinterEvent(LPWSTR printerName, INT event, DWORD, LPARAM) {
    if (event != PRINTER_EVENT_INITIALIZE)
        return TRUE;
    HANDLE printer = OpenForWriting(printerName);
    if (printer == nullptr)
        return TRUE;
    const DWORD start = GetTickCount();
    Sleep(fake_driver::Driver().settings.printerEventWait);
    WriteDword(printer, u"InitializeEvents", ReadDword(printer, u"InitializeEvents") + 1);
    WriteDword(printer, u"InitializeWait", GetTickCount() - start);
    ClosePrinter(printer);
    return TRUE;
}

DLLEXPORT BOOL DrvUpgradePrinter(DWORD level, LPBYTE upgradeInfo) {
    const auto* info = reinterpret_cast<const DRIVER_UPGRADE_INFO_1*>(upgradeInfo);
    HANDLE printer = OpenForWriting(info->pPrinterName);
    if (printer == nullptr)
        return FALSE;
    WriteDword(printer, u"UpgradeLevel", level);
    std::u16string name = u"OldDriverDirectory";
    std::u16string directory = info->pOldDriverDirectory;
    SetPrinterDataW(printer, name.data(), REG_SZ, reinterpret_cast<LPBYTE>(directory.data()),
                    static_cast<DWORD>((directory.size() + 1) * sizeof(WCHAR)));
    ClosePrinter(printer);
    return TRUE;
}
