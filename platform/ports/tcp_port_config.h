// The configuration of a standard TCP/IP port, kept where the system keeps it: a key per port
// under the monitor's key, with the printer's "IPAddress" or "HostName" and "PortNumber".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <windows.h>

namespace platform::ports {

inline constexpr char16_t kTcpMonitorName[] = u"Standard TCP/IP Port";
// Under HKEY_LOCAL_MACHINE; each port is a subkey named like the port.
inline constexpr char16_t kTcpPortsKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports";
inline constexpr uint16_t kDefaultRawPort = 9100;

struct TcpPortConfig {
    std::u16string address;  // "IPAddress", else "HostName"
    uint16_t port = kDefaultRawPort;
};

// The port's configuration; nothing when the port has no key or no address.
std::optional<TcpPortConfig> ReadTcpPortConfig(const std::u16string& portName);
// Adds or changes a port ("IPAddress" and "PortNumber"). The registry's error code.
DWORD WriteTcpPortConfig(const std::u16string& portName, const TcpPortConfig& config);

}  // namespace platform::ports
