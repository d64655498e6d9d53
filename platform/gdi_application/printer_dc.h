// Printer DCs and information contexts: opening the printer, loading its libraries, making,
// resetting and ending the PDEV, with the document events the system sends around each step.
// docs/gdi-application.md gives the order.
#pragma once

#include "gdi_application/device_context.h"

namespace platform::gdi {

// Null, with the last error, when the printer, its libraries or its driver refuse.
HDC CreatePrinterDc(LPCWSTR printerName, const DEVMODEW* devmode, bool informationOnly);
// A new PDEV for the DEVMODE takes the old one's place; FALSE leaves the old one.
BOOL ResetPrinterDc(DeviceContext& dc, const DEVMODEW* devmode);
// Sends DOCUMENTEVENT_DELETEDC; the PDEV ends with the last reference to the device.
void AnnouncePrinterDcDeletion(const DeviceContext& dc);

}  // namespace platform::gdi
