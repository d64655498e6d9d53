// The spooler's driver upgrade of a printer.
#pragma once

#include <winddiui.h>
#include <winspool.h>

// Level 1 only: marks that no firmware check is due, sets the TCP retransmission limit and
// stores the default printer-data record. FALSE with ERROR_INVALID_PARAMETER for another
// level, no information or a printer that does not open with all access.
DLLEXPORT BOOL DrvUpgradePrinter(DWORD level, LPBYTE upgradeInfo);
