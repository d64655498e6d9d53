#include "gdi_application/printer_device.h"

#include <winspool.h>

namespace platform::gdi {

void PrinterCloser::operator()(HANDLE printer) const {
    ClosePrinter(printer);
}

PrinterDevice::~PrinterDevice() {
    if (driver && pdev.handle)
        DisablePdev(*driver, pdev);
}

}  // namespace platform::gdi
