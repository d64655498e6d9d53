// Which USB printer each USB port reaches, kept as the system names USB ports ("USB001" ...):
// a key per port under the monitor's key with the printer's "Device Interface" name. A printer
// seen for the first time gets the lowest free port number; a port keeps its printer for good.
#pragma once

#include <optional>
#include <string>

namespace platform::ports {

inline constexpr char16_t kUsbMonitorName[] = u"USB Monitor";
// Under HKEY_LOCAL_MACHINE; each port is a subkey named like the port.
inline constexpr char16_t kUsbPortsKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\USB Monitor\\Ports";

// "USB001" to "USB999".
bool IsUsbPortName(const std::u16string& portName);

// The device interface a USB port reaches; the printers present that have no port yet are
// given theirs first. Nothing for a port that no printer has.
std::optional<std::u16string> UsbPortDevice(const std::u16string& portName);

}  // namespace platform::ports
