#include "spooler/port_monitors.h"

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "ports/tcp_port_config.h"
#include "ports/tcp_port_monitor.h"
#include "spooler/local_monitor.h"

namespace platform::spooler {
namespace {

struct RegisteredMonitor {
    std::function<BOOL(LPWSTR portName, PHANDLE port)> open;
    PortEntryPoints calls;
    std::vector<std::u16string> ports;
};

struct FoldedLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    }
};

template <typename Table>
PortEntryPoints EntryPointsOf(const Table& table) {
    return {table.pfnStartDocPort, table.pfnWritePort, table.pfnEndDocPort, table.pfnClosePort};
}

bool IsComplete(const PortEntryPoints& calls) {
    return calls.startDoc && calls.write && calls.endDoc && calls.close;
}

RegisteredMonitor FromMonitor2(const MONITOR2& table, HANDLE monitorHandle) {
    const auto open = table.pfnOpenPort;
    return {[open, monitorHandle](LPWSTR port, PHANDLE handle) {
                return open(monitorHandle, port, handle);
            },
            EntryPointsOf(table),
            {}};
}

RegisteredMonitor FromMonitor(const MONITOR& table) {
    const auto open = table.pfnOpenPort;
    return {[open](LPWSTR port, PHANDLE handle) { return open(port, handle); },
            EntryPointsOf(table),
            {}};
}

struct Monitors {
    Monitors() {
        byName.emplace(kLocalMonitorName, FromMonitor2(LocalMonitor(), nullptr));
        byName.emplace(ports::kTcpMonitorName, FromMonitor(ports::TcpPortMonitor().Monitor));
    }

    std::mutex mutex;
    std::map<std::u16string, RegisteredMonitor, FoldedLess> byName;
};

// Made when the layer loads, so that it outlives the despooler threads that stop at exit.
Monitors monitors;

Monitors& AllMonitors() {
    return monitors;
}

DWORD Add(const std::u16string& name, RegisteredMonitor monitor, bool opens) {
    if (!opens || !IsComplete(monitor.calls))
        return ERROR_INVALID_PRINT_MONITOR;
    std::lock_guard lock(AllMonitors().mutex);
    const bool added = AllMonitors().byName.emplace(name, std::move(monitor)).second;
    return added ? ERROR_SUCCESS : ERROR_PRINT_MONITOR_ALREADY_INSTALLED;
}

// The monitor serving a port: the one it was added to, else the local one for file ports, else
// the TCP/IP one for a port configured there.
const RegisteredMonitor* ServingMonitor(const std::u16string& portName) {
    for (const auto& [name, monitor] : AllMonitors().byName) {
        for (const auto& port : monitor.ports) {
            if (_wcsicmp(port.c_str(), portName.c_str()) == 0)
                return &monitor;
        }
    }
    if (IsLocalFilePort(portName))
        return &AllMonitors().byName.at(kLocalMonitorName);
    if (ports::ReadTcpPortConfig(portName))
        return &AllMonitors().byName.at(ports::kTcpMonitorName);
    return nullptr;
}

}  // namespace

MonitorPort::~MonitorPort() {
    calls_.close(handle_);
}

BOOL MonitorPort::StartDoc(const std::u16string& printerName, DWORD jobId, const DOC_INFO_1W& doc) {
    std::u16string name = printerName;
    DOC_INFO_1W info = doc;
    return calls_.startDoc(handle_, name.data(), jobId, 1, reinterpret_cast<LPBYTE>(&info));
}

BOOL MonitorPort::Write(const BYTE* data, DWORD size, DWORD& written) {
    written = 0;
    return calls_.write(handle_, const_cast<LPBYTE>(data), size, &written);
}

BOOL MonitorPort::EndDoc() {
    return calls_.endDoc(handle_);
}

DWORD AddPortMonitor(const std::u16string& name, const MONITOREX& monitor) {
    return Add(name, FromMonitor(monitor.Monitor), monitor.Monitor.pfnOpenPort != nullptr);
}

DWORD AddPortMonitor(const std::u16string& name, const MONITOR2& monitor, HANDLE monitorHandle) {
    if (monitor.cbSize < sizeof(MONITOR2))
        return ERROR_INVALID_PRINT_MONITOR;
    return Add(name, FromMonitor2(monitor, monitorHandle), monitor.pfnOpenPort != nullptr);
}

DWORD AddMonitorPort(const std::u16string& monitorName, const std::u16string& portName) {
    std::lock_guard lock(AllMonitors().mutex);
    const auto found = AllMonitors().byName.find(monitorName);
    if (found == AllMonitors().byName.end())
        return ERROR_UNKNOWN_PORT;
    found->second.ports.push_back(portName);
    return ERROR_SUCCESS;
}

std::unique_ptr<MonitorPort> OpenMonitorPort(const std::u16string& portName) {
    RegisteredMonitor monitor;
    {
        std::lock_guard lock(AllMonitors().mutex);
        const RegisteredMonitor* serving = ServingMonitor(portName);
        if (serving == nullptr)
            return Fail(ERROR_UNKNOWN_PORT, nullptr);
        monitor = *serving;
    }
    std::u16string name = portName;
    HANDLE handle = nullptr;
    if (!monitor.open(name.data(), &handle))
        return nullptr;
    return std::make_unique<MonitorPort>(monitor.calls, handle);
}

}  // namespace platform::spooler
