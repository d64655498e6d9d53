// What the spooler tells a printer driver's configuration module about its printers.
#pragma once

#include "base/win_types.h"

#define PRINTER_EVENT_CONFIGURATION_CHANGE 0
#define PRINTER_EVENT_ADD_CONNECTION 1
#define PRINTER_EVENT_DELETE_CONNECTION 2
#define PRINTER_EVENT_INITIALIZE 3
#define PRINTER_EVENT_DELETE 4
#define PRINTER_EVENT_CACHE_REFRESH 5
#define PRINTER_EVENT_CACHE_DELETE 6
#define PRINTER_EVENT_ATTRIBUTES_CHANGED 7

#define PRINTER_EVENT_FLAG_NO_UI 0x00000001

struct DRIVER_UPGRADE_INFO_1 {
    LPWSTR pPrinterName;
    LPWSTR pOldDriverDirectory;
};
using PDRIVER_UPGRADE_INFO_1 = DRIVER_UPGRADE_INFO_1*;

// The configuration module's exports.
using DrvPrinterEventFunction = BOOL(WINAPI*)(LPWSTR printerName, INT event, DWORD flags,
                                              LPARAM parameter);
using DrvUpgradePrinterFunction = BOOL(WINAPI*)(DWORD level, LPBYTE upgradeInfo);
