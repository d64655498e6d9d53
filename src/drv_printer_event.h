// The spooler's printer events.
#pragma once

#include <winddiui.h>
#include <winspool.h>

// At PRINTER_EVENT_INITIALIZE: waits 10 seconds, marks that no firmware check is due and adds
// the card form; answers whether the form is there. Every other event answers TRUE.
DLLEXPORT BOOL DrvPrinterEvent(LPWSTR printerName, INT event, DWORD flags, LPARAM parameter);
