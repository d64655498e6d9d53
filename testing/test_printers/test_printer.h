// The one way tests install a printer: as the package's installer does (tools/install), copying
// the driver files the setup names into the test root's driver directory.
#pragma once

#include <string>

#include <windows.h>
#include <winspool.h>

#include "printer_install.h"

namespace testing_support {

// Installs the printer (a test failure when it does not install) and waits until the spooler
// has delivered its driver events. A driver's printer event may wait on the clock (the
// package's driver waits 10 seconds): use the virtual clock.
void InstallTestPrinter(const tools::PrinterSetup& setup);

// Opens a printer with the access; null (with a test failure) when it does not open.
HANDLE OpenTestPrinter(const std::u16string& printerName, DWORD access = PRINTER_ACCESS_USE);

}  // namespace testing_support
