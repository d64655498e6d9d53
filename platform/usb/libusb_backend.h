// The machine's USB printers through libusb: every configured device with an interface of the
// printer class (7) and a bulk OUT pipe.
#pragma once

#include "usb/usb_printer_backend.h"

namespace platform::usb {

class LibusbBackend : public UsbPrinterBackend {
public:
    DWORD ListPrinters(std::vector<UsbPrinterInterface>& printers) override;
    DWORD Open(const std::u16string& interfaceName, std::shared_ptr<UsbPrinterLink>& link) override;
};

}  // namespace platform::usb
