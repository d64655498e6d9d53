// The port monitors of printers on a device (USB, parallel): a port bound to a device keeps its
// device open between jobs, opens it again after it was lost, and answers the status requests
// of its kind through GetPrinterDataFromPort.
#pragma once

#include <memory>
#include <string>

#include <winsplp.h>

namespace platform::ports {

// An open printer device. Calls may come from several threads at once.
class DeviceLink {
public:
    virtual ~DeviceLink() = default;
    // On a time-out `written` tells how much the printer took.
    virtual DWORD Write(const BYTE* data, DWORD size, DWORD timeoutMs, DWORD& written) = 0;
    // What the printer sends within the time-out; ERROR_TIMEOUT when nothing came.
    virtual DWORD Read(BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& read) = 0;
    // A control request of the device's kind, by its system control code;
    // ERROR_INVALID_FUNCTION for a code the kind does not know.
    virtual DWORD Control(DWORD code, const BYTE* input, DWORD inputSize, BYTE* output,
                          DWORD outputSize, DWORD& returned) = 0;
};

// Opens the device a port is bound to.
using DeviceOpener = DWORD (*)(const std::u16string& device, std::shared_ptr<DeviceLink>& link);

// A new port handle bound to `device`, for a monitor's OpenPort; the device opens at first use.
HANDLE NewDevicePort(std::u16string device, DeviceOpener open);

// A monitor table of device ports with the kind's OpenPort.
MONITOREX DevicePortMonitor(decltype(MONITOR::pfnOpenPort) openPort);

}  // namespace platform::ports
