/*
 * Accepts port names LPT1 to LPT99 and hands each opened port to the shared device-port code, with
 * OpenParallelLink as the way to open the numbered parallel device. OpenPort checks the name
 * before building the port, and the monitor table is built once, on first use.
 */
#include "ports/parallel_port_monitor.h"

#include <optional>

#include <platform_extensions.h>
#include <windows.h>

#include "ports/device_port.h"
#include "ports/parallel_devices.h"

namespace platform::ports {
namespace {

constexpr unsigned kLastPortNumber = 99;

// The number of an "LPTn" port.
std::optional<unsigned> PortNumber(const std::u16string& portName) {
    std::u16string_view digits(portName);
    // Requiring at least four characters leaves a digit or colon after the prefix, so back() below
    // never sees an empty view; "LPT" alone is refused.
    if (digits.size() < 4 || _wcsnicmp(portName.c_str(), u"LPT", 3) != 0) {
        return std::nullopt;
    }
    digits.remove_prefix(3);
    if (digits.back() == u':') {
        digits.remove_suffix(1);
    }
    // "LPT:" is empty once its colon goes, a leading zero refuses "LPT0" and "LPT01", and a third
    // digit refuses "LPT100".
    if (digits.empty() || digits.size() > 2 || digits.front() == u'0') {
        return std::nullopt;
    }
    unsigned number = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        number = number * 10 + (c - u'0');
    }
    return number <= kLastPortNumber ? std::optional(number) : std::nullopt;
}

// Dereferences the parsed number unchecked, so this opener must only see names that OpenPort has
// already accepted.
DWORD OpenParallelLink(const std::u16string& device, std::shared_ptr<DeviceLink>& link) {
    return OpenParallelDevice(*PortNumber(device), link);
}

BOOL WINAPI OpenPort(LPWSTR name, PHANDLE handle) {
    if (name == nullptr || handle == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::u16string portName(WideView(name));
    if (!PortNumber(portName)) {
        return Fail(ERROR_UNKNOWN_PORT);
    }
    *handle = NewDevicePort(portName, OpenParallelLink);
    return TRUE;
}

}  // namespace

bool IsParallelPortName(const std::u16string& portName) {
    return PortNumber(portName).has_value();
}

const MONITOREX& ParallelPortMonitor() {
    static const MONITOREX monitor = DevicePortMonitor(OpenPort);
    return monitor;
}

}  // namespace platform::ports
