/*
 * Implements the TCP/IP port monitor's entry points over TcpPort records that OpenPort builds from
 * the registry configuration. Start, write, read and end each lock the port's mutex and work
 * through its single TcpConnection. EnsureConnected reopens that connection on demand after a
 * failure has closed it. EndDocPort drains and closes the connection, so the next job connects
 * afresh. Xcv handles are separate XcvPort records that answer only the address request.
 */
#include "ports/tcp_port_monitor.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "ports/port_records.h"
#include "ports/port_timeouts.h"
#include "ports/tcp_connection.h"
#include "ports/tcp_port_config.h"

namespace platform::ports {
namespace {

constexpr DWORD kConnectTimeoutMs = 10000;
constexpr char16_t kAddressRequest[] = u"IPAddress";

// The record behind a port handle. The mutex guards the connection and the timeouts; timeouts stay
// zero until SetPortTimeOuts, which gives writes the one-minute default.
struct TcpPort {
    std::u16string name;
    TcpPortConfig config;
    std::mutex mutex;
    TcpConnection connection;
    COMMTIMEOUTS timeouts{};
};

struct XcvPort {
    TcpPortConfig config;
};

TcpPort* PortOf(HANDLE handle) {
    return static_cast<TcpPort*>(handle);
}

// Connects with a fixed ten-second limit whatever the port's time-outs are, passing the address to
// the resolver as UTF-8.
DWORD EnsureConnected(TcpPort& port) {
    if (port.connection.IsOpen()) {
        return ERROR_SUCCESS;
    }
    return port.connection.Connect(Utf16ToUtf8(port.config.address), port.config.port,
                                   kConnectTimeoutMs);
}

BOOL WINAPI OpenPort(LPWSTR name, PHANDLE handle) {
    if (name == nullptr || handle == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::u16string portName(WideView(name));
    // The configuration is read once here, so later registry changes reach only handles opened
    // afterwards.
    const std::optional<TcpPortConfig> config = ReadTcpPortConfig(portName);
    if (!config) {
        return Fail(ERROR_UNKNOWN_PORT);
    }
    auto* port = new TcpPort;
    port->name = portName;
    port->config = *config;
    *handle = port;
    return TRUE;
}

BOOL WINAPI StartDocPort(HANDLE handle, LPWSTR, DWORD, DWORD level, LPBYTE) {
    TcpPort* port = PortOf(handle);
    if (port == nullptr) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    // Only level 1 is accepted, and the document details themselves are not used.
    if (level != 1) {
        return Fail(ERROR_INVALID_LEVEL);
    }
    std::lock_guard lock(port->mutex);
    // Connecting when the document starts makes an unreachable printer fail the job before any
    // data is written.
    return Result(EnsureConnected(*port));
}

BOOL WINAPI WritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
    TcpPort* port = PortOf(handle);
    // A null buffer is allowed only for a zero-length write, which connects and sends nothing.
    if (port == nullptr || written == nullptr || (buffer == nullptr && size != 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *written = 0;
    std::lock_guard lock(port->mutex);
    DWORD result = EnsureConnected(*port);
    if (result == ERROR_SUCCESS) {
        // A failed Send has closed the connection, so the next write reconnects; *written stays 0
        // because partial progress is not reported.
        result = port->connection.Send(buffer, size, WriteTimeout(port->timeouts));
    }
    if (result == ERROR_SUCCESS) {
        *written = size;
    }
    return Result(result);
}

BOOL WINAPI ReadPort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD read) {
    TcpPort* port = PortOf(handle);
    if (port == nullptr || read == nullptr || buffer == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *read = 0;
    std::lock_guard lock(port->mutex);
    DWORD result = EnsureConnected(*port);
    if (result == ERROR_SUCCESS) {
        result = port->connection.Receive(buffer, size, ReadTimeout(port->timeouts, size), *read);
    }
    // A read time-out counts as success with *read at 0, so a caller waiting for printer replies
    // sees no data rather than an error.
    return result == ERROR_TIMEOUT ? TRUE : Result(result);
}

BOOL WINAPI EndDocPort(HANDLE handle) {
    TcpPort* port = PortOf(handle);
    if (port == nullptr) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    std::lock_guard lock(port->mutex);
    // Finish closes the connection whether or not the printer confirmed, using the write time-out
    // as its limit. A port with no open connection fails with ERROR_CONNECTION_ABORTED.
    return Result(port->connection.Finish(WriteTimeout(port->timeouts)));
}

// TCP ports answer no device queries; the returned count is zeroed before failing.
BOOL WINAPI GetPrinterDataFromPort(HANDLE, DWORD, LPWSTR, LPWSTR, DWORD, LPWSTR, DWORD,
                                   LPDWORD returned) {
    if (returned != nullptr) {
        *returned = 0;
    }
    return Fail(ERROR_NOT_SUPPORTED);
}

BOOL WINAPI XcvOpenPort(LPCWSTR object, ACCESS_MASK, PHANDLE xcv) {
    if (object == nullptr || xcv == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::optional<TcpPortConfig> config = ReadTcpPortConfig(std::u16string(WideView(object)));
    if (!config) {
        return Fail(ERROR_UNKNOWN_PORT);
    }
    *xcv = new XcvPort{*config};
    return TRUE;
}

// "IPAddress": the printer's address as wide text with its terminator.
DWORD WINAPI XcvDataPort(HANDLE xcv, LPCWSTR dataName, PBYTE, DWORD, PBYTE output, DWORD outputSize,
                         PDWORD outputNeeded) {
    const auto* port = static_cast<const XcvPort*>(xcv);
    if (port == nullptr || dataName == nullptr || outputNeeded == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // Only the exact, case-sensitive name "IPAddress" is answered.
    if (WideView(dataName) != kAddressRequest) {
        return ERROR_NOT_SUPPORTED;
    }
    // Bytes including the terminator: an 11-character address needs 24. The size is reported even
    // when the buffer is too small.
    const DWORD needed = static_cast<DWORD>((port->config.address.size() + 1) * sizeof(char16_t));
    *outputNeeded = needed;
    if (output == nullptr || outputSize < needed) {
        return ERROR_INSUFFICIENT_BUFFER;
    }
    std::memcpy(output, port->config.address.c_str(), needed);
    return ERROR_SUCCESS;
}

BOOL WINAPI XcvClosePort(HANDLE xcv) {
    if (xcv == nullptr) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    delete static_cast<XcvPort*>(xcv);
    return TRUE;
}

}  // namespace

const MONITOREX& TcpPortMonitor() {
    static const MONITOREX monitor = [] {
        MONITOREX table{};
        // dwMonitorSize counts the MONITOR table only, not the MONITOREX wrapper; entry points not
        // set here stay null from the zeroed table.
        table.dwMonitorSize = sizeof(MONITOR);
        MONITOR& m = table.Monitor;
        m.pfnOpenPort = OpenPort;
        m.pfnStartDocPort = StartDocPort;
        m.pfnWritePort = WritePort;
        m.pfnReadPort = ReadPort;
        m.pfnEndDocPort = EndDocPort;
        // Closing and time-outs use the shared record templates, which rely on TcpPort's mutex and
        // timeouts fields.
        m.pfnClosePort = ClosePortRecord<TcpPort>;
        m.pfnGetPrinterDataFromPort = GetPrinterDataFromPort;
        m.pfnSetPortTimeOuts = SetPortRecordTimeOuts<TcpPort>;
        m.pfnXcvOpenPort = XcvOpenPort;
        m.pfnXcvDataPort = XcvDataPort;
        m.pfnXcvClosePort = XcvClosePort;
        return table;
    }();
    return monitor;
}

}  // namespace platform::ports
