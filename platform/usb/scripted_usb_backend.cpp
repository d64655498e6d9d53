/*
 * Serves the devices a test scripts through the same backend interface as real hardware.
 * ScriptedUsbBackend keeps the device list it was built with. ListPrinters names each device from
 * its vendor, product, serial and position. Open looks for the device whose name matches and wraps
 * that device's printer object in a ScriptedLink. The link turns each pipe or control call into a
 * call on that printer object, which every link opened on the same device shares through the
 * shared pointer.
 */
#include "usb/scripted_usb_backend.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "usb/device_interface_name.h"
#include "usb/scripted_read.h"

namespace platform::usb {
namespace {

class ScriptedLink : public UsbPrinterLink {
public:
    explicit ScriptedLink(std::shared_ptr<ScriptedUsbPrinter> printer)
        : printer_(std::move(printer)) {}

    // The time-out is ignored: a scripted write either takes every byte or fails, so `written`
    // ends as either 0 or `size`.
    DWORD BulkOut(const BYTE* data, DWORD size, DWORD, DWORD& written) override {
        written = 0;
        if (!printer_->Write(std::string_view(reinterpret_cast<const char*>(data), size))) {
            return ERROR_GEN_FAILURE;
        }
        written = size;
        return ERROR_SUCCESS;
    }

    DWORD BulkIn(BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& read) override {
        return ReadScripted([this](size_t n) { return printer_->Read(n); }, buffer, size, timeoutMs,
                            read);
    }

    DWORD GetPortStatus(BYTE& status) override {
        const std::optional<uint8_t> byte = printer_->PortStatus();
        if (!byte) {
            return ERROR_GEN_FAILURE;
        }
        status = *byte;
        return ERROR_SUCCESS;
    }

    // The reply is cut to the caller's buffer, so `read` counts only the copied bytes. For
    // example, a 10-byte reply to an 8-byte request yields read = 8, and the last two bytes are
    // dropped.
    DWORD VendorIn(BYTE request, WORD value, BYTE* buffer, WORD size, DWORD& read) override {
        read = 0;
        const std::optional<std::string> reply = printer_->VendorRequest(request, value, size);
        if (!reply) {
            return ERROR_GEN_FAILURE;
        }
        read = static_cast<DWORD>(std::min<size_t>(reply->size(), size));
        std::memcpy(buffer, reply->data(), read);
        return ERROR_SUCCESS;
    }

private:
    std::shared_ptr<ScriptedUsbPrinter> printer_;
};

}  // namespace

ScriptedUsbBackend::ScriptedUsbBackend(std::vector<ScriptedUsbDevice> devices)
    : devices_(std::move(devices)) {}

// The bus place is "1-" plus the 1-based index, so device 0 gets "1-1". It is used when the serial
// is not usable in a name, and then the name depends on the device's position in the list.
std::u16string ScriptedUsbBackend::NameOf(size_t index) const {
    const ScriptedUsbDevice& device = devices_[index];
    return PrinterInterfaceName(device.vendorId, device.productId, device.serial,
                                "1-" + std::to_string(index + 1));
}

DWORD ScriptedUsbBackend::ListPrinters(std::vector<UsbPrinterInterface>& printers) {
    for (size_t i = 0; i < devices_.size(); ++i) {
        printers.push_back({NameOf(i), devices_[i].vendorId, devices_[i].productId});
    }
    return ERROR_SUCCESS;
}

// The first device whose name matches wins, and the comparison ignores case, so "usb#vid_0c8a"
// finds "USB#VID_0C8A".
DWORD ScriptedUsbBackend::Open(const std::u16string& interfaceName,
                               std::shared_ptr<UsbPrinterLink>& link) {
    for (size_t i = 0; i < devices_.size(); ++i) {
        if (_wcsicmp(NameOf(i).c_str(), interfaceName.c_str()) == 0) {
            link = std::make_shared<ScriptedLink>(devices_[i].printer);
            return ERROR_SUCCESS;
        }
    }
    // On no match `link` is not touched here; OpenUsbPrinter has already reset it.
    return ERROR_DEVICE_NOT_CONNECTED;
}

}  // namespace platform::usb
