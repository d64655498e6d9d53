/*
 * Builds the USB port monitor on the shared device-port layer. OpenPort turns a port name into its
 * bound device interface. It hands that interface to NewDevicePort together with OpenUsbLink,
 * which opens the printer and wraps it in a UsbLink. UsbLink sends writes and reads to the
 * printer's bulk pipes and answers two control codes. The monitor table is built once, on the
 * first call of UsbPortMonitor.
 */
#include "ports/usb_port_monitor.h"

#include <optional>

#include <platform_extensions.h>
#include <windows.h>

#include "ports/device_port.h"
#include "ports/usb_port_bindings.h"
#include "usb/usb_printers.h"

namespace platform::ports {
namespace {

constexpr DWORD kGetLptStatus = 0x220030;
constexpr DWORD kVendorGetCommand = 0x22003C;
constexpr DWORD kVendorRequestSize = 3;  // bRequest, wValue high, wValue low

class UsbLink : public DeviceLink {
public:
    explicit UsbLink(std::shared_ptr<usb::UsbPrinterLink> printer) : printer_(std::move(printer)) {}

    DWORD Write(const BYTE* data, DWORD size, DWORD timeoutMs, DWORD& written) override {
        return printer_->BulkOut(data, size, timeoutMs, written);
    }
    DWORD Read(BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& read) override {
        return printer_->BulkIn(buffer, size, timeoutMs, read);
    }

    DWORD Control(DWORD code, const BYTE* input, DWORD inputSize, BYTE* output, DWORD outputSize,
                  DWORD& returned) override {
        // Cleared first, so every failure reports zero bytes returned.
        returned = 0;
        if (code == kGetLptStatus) {
            if (outputSize < 1) {
                return ERROR_INSUFFICIENT_BUFFER;
            }
            const DWORD result = printer_->GetPortStatus(output[0]);
            returned = result == ERROR_SUCCESS ? 1 : 0;
            return result;
        }
        if (code == kVendorGetCommand) {
            // The length goes out as a WORD, so a larger output buffer is refused rather than cut.
            if (inputSize < kVendorRequestSize || outputSize > 0xFFFF) {
                return ERROR_INVALID_PARAMETER;
            }
            // The high byte comes first: input bytes 0xAA, 0x10, 0x01 give value 0x1001.
            const WORD value = static_cast<WORD>(input[1] << 8 | input[2]);
            return printer_->VendorIn(input[0], value, output, static_cast<WORD>(outputSize),
                                      returned);
        }
        // Any other code is refused here.
        return ERROR_INVALID_FUNCTION;
    }

private:
    std::shared_ptr<usb::UsbPrinterLink> printer_;
};

DWORD OpenUsbLink(const std::u16string& device, std::shared_ptr<DeviceLink>& link) {
    std::shared_ptr<usb::UsbPrinterLink> printer;
    const DWORD result = usb::OpenUsbPrinter(device, printer);
    if (result == ERROR_SUCCESS) {
        link = std::make_shared<UsbLink>(std::move(printer));
    }
    return result;
}

BOOL WINAPI OpenPort(LPWSTR name, PHANDLE handle) {
    if (name == nullptr || handle == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Resolving the name may bind present printers that have no port yet.
    const std::optional<std::u16string> device = UsbPortDevice(std::u16string(WideView(name)));
    if (!device) {
        return Fail(ERROR_UNKNOWN_PORT);
    }
    *handle = NewDevicePort(*device, OpenUsbLink);
    return TRUE;
}

}  // namespace

const MONITOREX& UsbPortMonitor() {
    static const MONITOREX monitor = DevicePortMonitor(OpenPort);
    return monitor;
}

}  // namespace platform::ports
