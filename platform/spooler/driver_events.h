// Driver events, delivered as the system's spooler does: on a spooler thread, one after the
// other, through the printer driver's configuration module. A missing module or export is no
// error. WaitForSpoolerIdle waits for events still to be delivered.
#pragma once

#include <string>

namespace platform::spooler {

// DrvPrinterEvent(printer, PRINTER_EVENT_INITIALIZE, 0, 0), after AddPrinter created it.
void QueuePrinterInitialize(const std::u16string& printerName);
// DrvUpgradePrinter(1, {printer, old driver directory}) for every printer using the driver,
// after AddPrinterDriver replaced it.
void QueueDriverUpgrade(const std::u16string& driverName);
// True while an event for the printer waits or is being delivered. Once no event is left, the
// delivering thread has ended and is joined here, so that a process that waited for its queues
// to be idle keeps no engine thread.
bool EventsPendingFor(const std::u16string& printerName);

}  // namespace platform::spooler
