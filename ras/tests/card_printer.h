// Card printers of the test's spooler that use the package's driver (cvau and cvaui installed
// in the driver directory), the driver's DEVMODEs, and the PDEV behind a printer DC.
#pragma once

#include <string>

#include <windows.h>
#include <winspool.h>

#include "driver_devmode.h"
#include "pdev.h"

inline constexpr char16_t kBaltremDriver[] = u"Corvanta Baltrem (V2)";
inline constexpr char16_t kTarvoDriver[] = u"Corvanta Tarvo (V2)";

// Runs the process on the layer's virtual clock: installing a printer waits for the driver's
// ten-second printer event.
void UseTestClock();

// Installs the driver's modules and a printer; a test failure when the spooler refuses.
void InstallCardPrinter(const std::u16string& printerName, const std::u16string& driverName,
                        const std::u16string& portName = u"C:\\card-job.prn", DWORD attributes = 0);

// The driver's defaults for the driver name, naming the printer as its device.
DriverDevmode CardDevmode(const std::u16string& driverName, const std::u16string& printerName);

// The driver's PDEV behind a printer DC; null when the DC has no page surface.
PDEV* PdevOf(HDC hdc);
