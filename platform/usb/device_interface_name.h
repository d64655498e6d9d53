// The system's name of a USB printer interface: "\\?\USB#VID_vvvv&PID_pppp#<instance>#{class}"
// with the printer interface class. The instance is the device's serial number, or, for a
// device without a usable one, its place on the bus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::usb {

// The printer interface class, as it stands in interface names.
inline constexpr char16_t kUsbPrintInterfaceClass[] = u"{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";

// A serial number serves as the instance when it is printable ASCII without the characters
// that separate or nest names ("#", "&", "\", "/", ",").
bool IsUsableSerial(std::string_view serial);

// `instance`: a usable serial, else the bus place ("1-4.2") that stands in for it.
std::u16string PrinterInterfaceName(uint16_t vendorId, uint16_t productId, std::string_view serial,
                                    std::string_view busPlace);

}  // namespace platform::usb
