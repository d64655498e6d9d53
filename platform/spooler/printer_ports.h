// The open port of each printer, through its driver's language monitor when the driver names
// one. A port is opened when first needed (the spooler service opens every printer's port when
// it starts and when a printer is added) and stays open between jobs, for the monitor's poll
// thread and its requests; it is closed when the printer goes and when the engine stops.
#pragma once

#include <memory>
#include <string>

#include "spooler/port_monitors.h"
#include "spooler/printer_store.h"

namespace platform::spooler {

// The printer's open port, opened now when it is not yet; null with the last error.
std::shared_ptr<MonitorPort> PrinterPort(const PrinterRecord& printer);
// The printer's port when its driver names a language monitor, opened now when it is not yet;
// else null.
std::shared_ptr<MonitorPort> LanguageMonitorPort(const std::u16string& printerName);
// Closes the printer's port once those using it let it go.
void ClosePrinterPort(const std::u16string& printerName);
// Opens the port of every printer.
void OpenEveryPrinterPort();
// Closes every port, as the engine stops.
void CloseEveryPrinterPort();

}  // namespace platform::spooler
