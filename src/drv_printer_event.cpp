#include "drv_printer_event.h"

#include <platform_extensions.h>
#include <windows.h>

#include "add_card_form.h"
#include "firmware_check_date.h"
#include "printer_data_values.h"

namespace {

constexpr DWORD kInitialisationDelayMs = 10000;

// The spooler gets TRUE whatever the steps did; a card form that could not be added leaves
// "Forms" unset, so the next initialisation tries again.
BOOL InitialisePrinter(LPWSTR printerName) {
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName, &printer, &allAccess)) {
        return TRUE;
    }
    Sleep(kInitialisationDelayMs);
    WritePrinterDword(printer, kFirmwareCheckDateValue, kNoFirmwareCheckDue);
    AddCardForm(printer);
    ClosePrinter(printer);
    return TRUE;
}

}  // namespace

DLLEXPORT BOOL DrvPrinterEvent(LPWSTR printerName, INT event, DWORD, LPARAM) try {
    return event == PRINTER_EVENT_INITIALIZE ? InitialisePrinter(printerName) : TRUE;
}
EXPORT_GUARD(FALSE)
