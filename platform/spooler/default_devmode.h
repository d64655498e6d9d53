// The default DEVMODE that the spooler keeps for each printer: the driver's default, naming the
// printer as its device. Applications get it with GetPrinterW level 2, and GDI uses it for a
// printer DC made without a DEVMODE.
#pragma once

#include <string>

namespace platform::spooler {

// Asks the printer's configuration module for its driver default (DrvConvertDevMode,
// CDM_DRIVER_DEFAULT), sets dmDeviceName to the printer's name (at most 31 characters) and
// stores it; a driver that gives none leaves the printer without one.
void StoreDriverDefaultDevmode(const std::u16string& printerName);

}  // namespace platform::spooler
