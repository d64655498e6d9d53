// Where the layer finds USB printers: the machine's devices through libusb, or the devices a
// test scripts. A backend lists the printer-class interfaces and opens one as a link with the
// printer's pipes and requests. Failures are the system's error codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

namespace platform::usb {

// One printer-class interface of a device, by the name the system gives it.
struct UsbPrinterInterface {
    std::u16string name;  // "\\?\USB#VID_04B8&PID_0005#serial#{...}"
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// An open printer interface. Transfers on one link may run on several threads at once.
class UsbPrinterLink {
public:
    virtual ~UsbPrinterLink() = default;
    // Bulk OUT. On a time-out `written` tells how much the printer took.
    virtual DWORD BulkOut(const BYTE* data, DWORD size, DWORD timeoutMs, DWORD& written) = 0;
    // Bulk IN: what the printer sends within the time-out (ERROR_TIMEOUT when nothing came).
    virtual DWORD BulkIn(BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& read) = 0;
    // The printer class's GET_PORT_STATUS request: one status byte.
    virtual DWORD GetPortStatus(BYTE& status) = 0;
    // A vendor-specific IN control request to the printer interface; `read` bytes came.
    virtual DWORD VendorIn(BYTE request, WORD value, BYTE* buffer, WORD size, DWORD& read) = 0;
};

class UsbPrinterBackend {
public:
    virtual ~UsbPrinterBackend() = default;
    virtual DWORD ListPrinters(std::vector<UsbPrinterInterface>& printers) = 0;
    // ERROR_DEVICE_NOT_CONNECTED when no present device has that interface.
    virtual DWORD Open(const std::u16string& interfaceName,
                       std::shared_ptr<UsbPrinterLink>& link) = 0;
};

}  // namespace platform::usb
