#include "spooler/port_monitors.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "base/thread_mark.h"
#include "ports/parallel_port_monitor.h"
#include "ports/tcp_port_config.h"
#include "ports/tcp_port_monitor.h"
#include "ports/usb_port_bindings.h"
#include "ports/usb_port_monitor.h"
#include "spooler/folded_less.h"
#include "spooler/local_monitor.h"

namespace platform::spooler {
namespace {

using PortOpener = std::function<BOOL(LPWSTR portName, PHANDLE port)>;
using XcvOpener = std::function<BOOL(LPCWSTR object, ACCESS_MASK access, PHANDLE xcv)>;

struct RegisteredMonitor {
    PortOpener open;
    XcvOpener xcvOpen;  // empty when the monitor has no configuration channel
    // The port entry points in the classic shape, as a language monitor opens the port over
    // them; its OpenPort reaches `open`.
    MONITOR table{};
    std::vector<std::u16string> ports;
};

// Marks the threads that run a language monitor's code.
constexpr char kLanguageMonitorMark = 0;

// The opener of the port a language monitor is opening on this thread (within its OpenPortEx).
thread_local const PortOpener* openingPort = nullptr;

BOOL WINAPI OpenThroughOpeningMonitor(LPWSTR portName, PHANDLE port) {
    if (openingPort == nullptr)
        return Fail(ERROR_INVALID_FUNCTION);
    return (*openingPort)(portName, port);
}

template <typename Table>
MONITOR ClassicTable(const Table& table) {
    MONITOR classic{};
    classic.pfnOpenPort = OpenThroughOpeningMonitor;
    classic.pfnStartDocPort = table.pfnStartDocPort;
    classic.pfnWritePort = table.pfnWritePort;
    classic.pfnReadPort = table.pfnReadPort;
    classic.pfnEndDocPort = table.pfnEndDocPort;
    classic.pfnClosePort = table.pfnClosePort;
    classic.pfnGetPrinterDataFromPort = table.pfnGetPrinterDataFromPort;
    classic.pfnSetPortTimeOuts = table.pfnSetPortTimeOuts;
    classic.pfnXcvDataPort = table.pfnXcvDataPort;
    classic.pfnXcvClosePort = table.pfnXcvClosePort;
    return classic;
}

PortEntryPoints EntryPointsOf(const MONITOR& table) {
    return {table.pfnStartDocPort, table.pfnWritePort, table.pfnEndDocPort, table.pfnClosePort,
            table.pfnGetPrinterDataFromPort};
}

bool IsComplete(const MONITOR& table) {
    return table.pfnStartDocPort && table.pfnWritePort && table.pfnEndDocPort && table.pfnClosePort;
}

bool HasXcv(const auto& table) {
    return table.pfnXcvOpenPort && table.pfnXcvDataPort && table.pfnXcvClosePort;
}

RegisteredMonitor FromMonitor2(const MONITOR2& table, HANDLE monitorHandle) {
    const auto open = table.pfnOpenPort;
    const auto xcvOpen = table.pfnXcvOpenPort;
    return {[open, monitorHandle](LPWSTR port, PHANDLE handle) {
                return open(monitorHandle, port, handle);
            },
            HasXcv(table) ? XcvOpener([xcvOpen, monitorHandle](LPCWSTR object, ACCESS_MASK access,
                                                               PHANDLE xcv) {
                return xcvOpen(monitorHandle, object, access, xcv);
            })
                          : XcvOpener(),
            ClassicTable(table),
            {}};
}

RegisteredMonitor FromMonitor(const MONITOR& table) {
    const auto open = table.pfnOpenPort;
    return {[open](LPWSTR port, PHANDLE handle) { return open(port, handle); },
            HasXcv(table) ? XcvOpener(table.pfnXcvOpenPort) : XcvOpener(),
            ClassicTable(table),
            {}};
}

struct Monitors {
    Monitors() {
        byName.emplace(kLocalMonitorName, FromMonitor2(LocalMonitor(), nullptr));
        byName.emplace(ports::kTcpMonitorName, FromMonitor(ports::TcpPortMonitor().Monitor));
        byName.emplace(ports::kUsbMonitorName, FromMonitor(ports::UsbPortMonitor().Monitor));
        byName.emplace(ports::kParallelMonitorName,
                       FromMonitor(ports::ParallelPortMonitor().Monitor));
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
    if (!opens || !IsComplete(monitor.table))
        return ERROR_INVALID_PRINT_MONITOR;
    std::lock_guard lock(AllMonitors().mutex);
    const bool added = AllMonitors().byName.emplace(name, std::move(monitor)).second;
    return added ? ERROR_SUCCESS : ERROR_PRINT_MONITOR_ALREADY_INSTALLED;
}

// The monitor serving a port: the one it was added to, else the local one for file ports, the
// USB and parallel ones for ports named as theirs, else the TCP/IP one for a port configured
// there.
const RegisteredMonitor* ServingMonitor(const std::u16string& portName) {
    for (const auto& [name, monitor] : AllMonitors().byName) {
        for (const auto& port : monitor.ports) {
            if (_wcsicmp(port.c_str(), portName.c_str()) == 0)
                return &monitor;
        }
    }
    if (IsLocalFilePort(portName))
        return &AllMonitors().byName.at(kLocalMonitorName);
    if (ports::IsUsbPortName(portName))
        return &AllMonitors().byName.at(ports::kUsbMonitorName);
    if (ports::IsParallelPortName(portName))
        return &AllMonitors().byName.at(ports::kParallelMonitorName);
    if (ports::ReadTcpPortConfig(portName))
        return &AllMonitors().byName.at(ports::kTcpMonitorName);
    return nullptr;
}

// A copy of the monitor serving the port; nothing with ERROR_UNKNOWN_PORT when none does.
std::optional<RegisteredMonitor> MonitorServing(const std::u16string& portName) {
    std::lock_guard lock(AllMonitors().mutex);
    const RegisteredMonitor* serving = ServingMonitor(portName);
    if (serving == nullptr)
        return Fail(ERROR_UNKNOWN_PORT, std::nullopt);
    return *serving;
}

// Calls into a language monitor run on a marked thread.
template <typename Call>
BOOL CallPort(bool throughLanguageMonitor, const Call& call) {
    const ScopedThreadMark mark(throughLanguageMonitor ? &kLanguageMonitorMark : ThreadMark());
    return call();
}

// The port opened through its language monitor, over the serving monitor's table.
HANDLE OpenThroughLanguageMonitor(const RegisteredMonitor& monitor, const LanguageMonitor& language,
                                  std::u16string portName, std::u16string printerName) {
    MONITOR portMonitor = monitor.table;
    HANDLE handle = nullptr;
    const PortOpener* const formerOpening = openingPort;
    openingPort = &monitor.open;
    const BOOL opened = CallPort(true, [&] {
        return language.table.pfnOpenPortEx(portName.data(), printerName.data(), &handle,
                                            &portMonitor);
    });
    openingPort = formerOpening;
    return opened ? handle : nullptr;
}

}  // namespace

MonitorPort::~MonitorPort() {
    CallPort(throughLanguageMonitor_, [&] { return calls_.close(handle_); });
}

BOOL MonitorPort::StartDoc(const std::u16string& printerName, DWORD jobId, const DOC_INFO_1W& doc) {
    std::u16string name = printerName;
    DOC_INFO_1W info = doc;
    return CallPort(throughLanguageMonitor_, [&] {
        return calls_.startDoc(handle_, name.data(), jobId, 1, reinterpret_cast<LPBYTE>(&info));
    });
}

BOOL MonitorPort::Write(const BYTE* data, DWORD size, DWORD& written) {
    written = 0;
    return CallPort(throughLanguageMonitor_, [&] {
        return calls_.write(handle_, const_cast<LPBYTE>(data), size, &written);
    });
}

BOOL MonitorPort::EndDoc() {
    return CallPort(throughLanguageMonitor_, [&] { return calls_.endDoc(handle_); });
}

BOOL MonitorPort::GetPrinterData(const std::u16string& valueName, BYTE* output, DWORD size,
                                 DWORD& returned) {
    returned = 0;
    if (calls_.getPrinterData == nullptr)
        return Fail(ERROR_NOT_SUPPORTED);
    std::u16string name = valueName;
    return CallPort(throughLanguageMonitor_, [&] {
        return calls_.getPrinterData(handle_, 0, name.data(), nullptr, 0,
                                     reinterpret_cast<LPWSTR>(output), size, &returned);
    });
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

XcvPort::~XcvPort() {
    close_(handle_);
}

DWORD XcvPort::Data(const std::u16string& dataName, std::vector<BYTE> input,
                    std::vector<BYTE>& output, DWORD& needed) {
    needed = 0;
    const DWORD status =
        data_(handle_, dataName.c_str(), input.data(), static_cast<DWORD>(input.size()),
              output.data(), static_cast<DWORD>(output.size()), &needed);
    output.resize(status == ERROR_SUCCESS ? std::min<size_t>(needed, output.size()) : 0);
    return status;
}

std::unique_ptr<XcvPort> OpenXcvPort(const std::u16string& portName, ACCESS_MASK access) {
    std::optional<RegisteredMonitor> monitor = MonitorServing(portName);
    if (!monitor)
        return nullptr;
    if (!monitor->xcvOpen)
        return Fail(ERROR_NOT_SUPPORTED, nullptr);
    HANDLE handle = nullptr;
    if (!monitor->xcvOpen(portName.c_str(), access, &handle))
        return nullptr;
    return std::make_unique<XcvPort>(monitor->table.pfnXcvDataPort, monitor->table.pfnXcvClosePort,
                                     handle);
}

std::unique_ptr<MonitorPort> OpenMonitorPort(const std::u16string& portName,
                                             const std::u16string& printerName,
                                             const LanguageMonitor* languageMonitor) {
    std::optional<RegisteredMonitor> found = MonitorServing(portName);
    if (!found)
        return nullptr;
    const RegisteredMonitor& monitor = *found;
    if (languageMonitor != nullptr) {
        const HANDLE handle =
            OpenThroughLanguageMonitor(monitor, *languageMonitor, portName, printerName);
        if (handle == nullptr)
            return nullptr;
        return std::make_unique<MonitorPort>(EntryPointsOf(languageMonitor->table), handle, true);
    }
    std::u16string name = portName;
    HANDLE handle = nullptr;
    if (!monitor.open(name.data(), &handle))
        return nullptr;
    return std::make_unique<MonitorPort>(EntryPointsOf(monitor.table), handle, false);
}

bool OnLanguageMonitorThread() {
    return ThreadMark() == &kLanguageMonitorMark;
}

}  // namespace platform::spooler
