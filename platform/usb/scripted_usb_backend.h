// USB printers that a test plays: each scripted device is one printer interface, reached
// through the same link calls as a real one.
#pragma once

#include <vector>

#include <platform_test_controls.h>

#include "usb/usb_printer_backend.h"

namespace platform::usb {

class ScriptedUsbBackend : public UsbPrinterBackend {
public:
    explicit ScriptedUsbBackend(std::vector<ScriptedUsbDevice> devices);
    DWORD ListPrinters(std::vector<UsbPrinterInterface>& printers) override;
    DWORD Open(const std::u16string& interfaceName, std::shared_ptr<UsbPrinterLink>& link) override;

private:
    std::u16string NameOf(size_t index) const;

    std::vector<ScriptedUsbDevice> devices_;
};

}  // namespace platform::usb
