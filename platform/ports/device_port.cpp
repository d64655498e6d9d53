#include "ports/device_port.h"

#include <mutex>

#include <platform_extensions.h>
#include <windows.h>

#include "ports/port_records.h"
#include "ports/port_timeouts.h"

namespace platform::ports {
namespace {

struct DevicePort {
    std::u16string device;
    DeviceOpener open;
    std::mutex mutex;
    std::shared_ptr<DeviceLink> link;
    COMMTIMEOUTS timeouts{};
};

DevicePort* PortOf(HANDLE handle) {
    return static_cast<DevicePort*>(handle);
}

// Failures after which the device is opened anew at the next call (it may have gone and come
// back); a time-out or a refused request leaves it open.
bool LosesLink(DWORD error) {
    return error != ERROR_SUCCESS && error != ERROR_TIMEOUT && error != ERROR_INVALID_FUNCTION &&
           error != ERROR_INVALID_PARAMETER && error != ERROR_INSUFFICIENT_BUFFER;
}

// The port's open device, opened now when it is not.
DWORD LinkOf(DevicePort& port, std::shared_ptr<DeviceLink>& link) {
    std::lock_guard lock(port.mutex);
    if (!port.link) {
        if (const DWORD error = port.open(port.device, port.link); error != ERROR_SUCCESS) {
            port.link.reset();
            return error;
        }
    }
    link = port.link;
    return ERROR_SUCCESS;
}

// The link's result; a lost link is let go.
DWORD Settle(DevicePort& port, const std::shared_ptr<DeviceLink>& link, DWORD result) {
    if (LosesLink(result)) {
        std::lock_guard lock(port.mutex);
        if (port.link == link) {
            port.link.reset();
        }
    }
    return result;
}

COMMTIMEOUTS TimeoutsOf(DevicePort& port) {
    std::lock_guard lock(port.mutex);
    return port.timeouts;
}

BOOL WINAPI StartDocPort(HANDLE handle, LPWSTR, DWORD, DWORD level, LPBYTE) {
    DevicePort* port = PortOf(handle);
    if (port == nullptr) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (level != 1) {
        return Fail(ERROR_INVALID_LEVEL);
    }
    std::shared_ptr<DeviceLink> link;
    return Result(LinkOf(*port, link));
}

// A time-out after the printer took some bytes is progress: the spooler sends the rest.
BOOL WINAPI WritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
    DevicePort* port = PortOf(handle);
    if (port == nullptr || written == nullptr || (buffer == nullptr && size != 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *written = 0;
    std::shared_ptr<DeviceLink> link;
    DWORD result = LinkOf(*port, link);
    if (result == ERROR_SUCCESS) {
        result = Settle(*port, link,
                        link->Write(buffer, size, WriteTimeout(TimeoutsOf(*port)), *written));
    }
    if (result == ERROR_TIMEOUT && *written > 0) {
        return TRUE;
    }
    if (result != ERROR_SUCCESS) {
        *written = 0;
    }
    return Result(result);
}

// Nothing within the time-out is a read of 0 bytes.
BOOL WINAPI ReadPort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD read) {
    DevicePort* port = PortOf(handle);
    if (port == nullptr || read == nullptr || buffer == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *read = 0;
    std::shared_ptr<DeviceLink> link;
    DWORD result = LinkOf(*port, link);
    if (result == ERROR_SUCCESS) {
        result = Settle(*port, link,
                        link->Read(buffer, size, ReadTimeout(TimeoutsOf(*port), size), *read));
    }
    return result == ERROR_TIMEOUT ? TRUE : Result(result);
}

// The device has taken every byte once the last write returned.
BOOL WINAPI EndDocPort(HANDLE handle) {
    return handle != nullptr ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

// A control code (not a value name: control id 0) goes to the device as a request of its kind.
BOOL WINAPI GetPrinterDataFromPort(HANDLE handle, DWORD controlId, LPWSTR, LPWSTR input,
                                   DWORD inputSize, LPWSTR output, DWORD outputSize,
                                   LPDWORD returned) {
    DevicePort* port = PortOf(handle);
    if (port == nullptr || returned == nullptr || (input == nullptr && inputSize != 0) ||
        (output == nullptr && outputSize != 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *returned = 0;
    if (controlId == 0) {
        return Fail(ERROR_NOT_SUPPORTED);
    }
    std::shared_ptr<DeviceLink> link;
    DWORD result = LinkOf(*port, link);
    if (result == ERROR_SUCCESS) {
        result = Settle(*port, link,
                        link->Control(controlId, reinterpret_cast<const BYTE*>(input), inputSize,
                                      reinterpret_cast<BYTE*>(output), outputSize, *returned));
    }
    return Result(result);
}

}  // namespace

HANDLE NewDevicePort(std::u16string device, DeviceOpener open) {
    auto* port = new DevicePort;
    port->device = std::move(device);
    port->open = open;
    return port;
}

MONITOREX DevicePortMonitor(decltype(MONITOR::pfnOpenPort) openPort) {
    MONITOREX table{};
    table.dwMonitorSize = sizeof(MONITOR);
    MONITOR& m = table.Monitor;
    m.pfnOpenPort = openPort;
    m.pfnStartDocPort = StartDocPort;
    m.pfnWritePort = WritePort;
    m.pfnReadPort = ReadPort;
    m.pfnEndDocPort = EndDocPort;
    m.pfnClosePort = ClosePortRecord<DevicePort>;
    m.pfnGetPrinterDataFromPort = GetPrinterDataFromPort;
    m.pfnSetPortTimeOuts = SetPortRecordTimeOuts<DevicePort>;
    return table;
}

}  // namespace platform::ports
