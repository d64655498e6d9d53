#include "usb/device_interface_name.h"

#include <cstdio>

namespace platform::usb {

bool IsUsableSerial(std::string_view serial) {
    if (serial.empty()) {
        return false;
    }
    for (const char c : serial) {
        if (c < 0x21 || c > 0x7E || std::string_view("#&\\/,").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::u16string PrinterInterfaceName(uint16_t vendorId, uint16_t productId, std::string_view serial,
                                    std::string_view busPlace) {
    char ids[32];
    std::snprintf(ids, sizeof ids, "VID_%04X&PID_%04X", vendorId, productId);
    // A place on the bus never looks like a serial: the system's own instance ids of devices
    // without a serial hold "&" too.
    const std::string instance =
        IsUsableSerial(serial) ? std::string(serial) : "0&" + std::string(busPlace);
    std::u16string name = u"\\\\?\\USB#";
    for (const char c : std::string(ids) + "#" + instance + "#") {
        name += static_cast<char16_t>(c);
    }
    return name + kUsbPrintInterfaceClass;
}

}  // namespace platform::usb
