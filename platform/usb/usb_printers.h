// The USB printers the layer sees: the machine's, through libusb, until a test puts scripted
// devices in their place (platform_test_controls.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "usb/usb_printer_backend.h"

namespace platform::usb {

// The printer-class interfaces present now, in the backend's order.
DWORD ListUsbPrinters(std::vector<UsbPrinterInterface>& printers);
// Opens a printer interface by its name (compared ignoring case).
DWORD OpenUsbPrinter(const std::u16string& interfaceName, std::shared_ptr<UsbPrinterLink>& link);

}  // namespace platform::usb
