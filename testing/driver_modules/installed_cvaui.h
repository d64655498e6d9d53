// The driver's user-interface library installed in the test root's driver directory with the
// English language modules, loaded from there as the spooler loads it.
#pragma once

#include <string>

#include <windows.h>

#include "printer_install.h"

inline constexpr const WCHAR* kInstalledCvauiPath =
    u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvaui.dll";

// Copies cvaui, cvameng and cvamusa into the driver directory and loads cvaui; null (with a
// test failure) when it does not load.
HMODULE LoadInstalledCvaui();

// An export of the loaded library, as a pointer to the declared function's type.
template <typename Function>
Function* CvauiExport(HMODULE cvaui, const char* name) {
    return reinterpret_cast<Function*>(GetProcAddress(cvaui, name));
}

// A printer of the package's driver on "FILE:" whose modules are the ones the test installed
// (LoadInstalledCvaui): without them no driver event runs.
tools::PrinterSetup DriverPrinterSetup(const std::u16string& printerName,
                                       const std::u16string& driverName);

// "Card Printer": the package's driver with the real cvaui as its user-interface library and
// the fake printer driver as its graphics library, on the port "C:\card-jobs.prn", keeping the
// jobs it printed.
inline constexpr char16_t kCvauiPrinterName[] = u"Card Printer";
tools::PrinterSetup CvauiOverFakeDriverSetup();
// "Card Printer": the package's driver with both its real libraries and its language modules,
// on the port "C:\card-jobs.prn", keeping the jobs it printed.
tools::PrinterSetup PackageDriverSetup();
