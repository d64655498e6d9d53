/*
 * Routes every USB printer call to one process-wide backend: libusb, created on first use, unless
 * a test has put a scripted one in its place. The mutex guards only the pointer. Each call holds
 * its own shared_ptr copy, so a backend replaced during a call lives until that call returns.
 */
#include "usb/usb_printers.h"

#include <mutex>

#include <platform_test_controls.h>

#include "usb/libusb_backend.h"
#include "usb/scripted_usb_backend.h"

namespace platform::usb {
namespace {

std::mutex backendMutex;
std::shared_ptr<UsbPrinterBackend> backend;

std::shared_ptr<UsbPrinterBackend> CurrentBackend() {
    std::lock_guard lock(backendMutex);
    if (!backend) {
        backend = std::make_shared<LibusbBackend>();
    }
    return backend;
}

}  // namespace

DWORD ListUsbPrinters(std::vector<UsbPrinterInterface>& printers) {
    printers.clear();
    return CurrentBackend()->ListPrinters(printers);
}

DWORD OpenUsbPrinter(const std::u16string& interfaceName, std::shared_ptr<UsbPrinterLink>& link) {
    // The link is reset first, so a failed open never leaves an earlier link in the caller's
    // hands.
    link.reset();
    return CurrentBackend()->Open(interfaceName, link);
}

void UseScriptedUsbDevices(std::vector<ScriptedUsbDevice> devices) {
    std::lock_guard lock(backendMutex);
    backend = std::make_shared<ScriptedUsbBackend>(std::move(devices));
}

}  // namespace platform::usb
