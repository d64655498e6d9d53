// The port monitors of the spooler by name, and the ports each one serves. The built-in local
// monitor serves "FILE:" and every port named like a file path; other monitors (loaded from
// modules through InitializePrintMonitor or InitializePrintMonitor2) are added with their
// ports. The despooler reaches every port through OpenMonitorPort.
#pragma once

#include <memory>
#include <string>

#include <winsplp.h>
#include <winspool.h>

namespace platform::spooler {

// The entry points that the despooler calls on an open port: the same in MONITOR and
// MONITOR2.
struct PortEntryPoints {
    decltype(MONITOR::pfnStartDocPort) startDoc;
    decltype(MONITOR::pfnWritePort) write;
    decltype(MONITOR::pfnEndDocPort) endDoc;
    decltype(MONITOR::pfnClosePort) close;
};

// A port opened through its monitor; closing it closes the monitor's port.
class MonitorPort {
public:
    MonitorPort(const PortEntryPoints& calls, HANDLE handle) : calls_(calls), handle_(handle) {}
    ~MonitorPort();
    MonitorPort(const MonitorPort&) = delete;
    MonitorPort& operator=(const MonitorPort&) = delete;

    BOOL StartDoc(const std::u16string& printerName, DWORD jobId, const DOC_INFO_1W& doc);
    BOOL Write(const BYTE* data, DWORD size, DWORD& written);
    BOOL EndDoc();

private:
    PortEntryPoints calls_;
    HANDLE handle_;
};

// Adds a monitor; its tables are copied. ERROR_INVALID_PRINT_MONITOR when a port entry point
// is missing, ERROR_PRINT_MONITOR_ALREADY_INSTALLED for a name in use.
DWORD AddPortMonitor(const std::u16string& name, const MONITOREX& monitor);
DWORD AddPortMonitor(const std::u16string& name, const MONITOR2& monitor, HANDLE monitorHandle);
// Makes the monitor serve a port; ERROR_UNKNOWN_PORT for an unknown monitor.
DWORD AddMonitorPort(const std::u16string& monitorName, const std::u16string& portName);

// Opens a port through the monitor that serves it; null with the last error set
// (ERROR_UNKNOWN_PORT when no monitor serves it).
std::unique_ptr<MonitorPort> OpenMonitorPort(const std::u16string& portName);

}  // namespace platform::spooler
