// The port monitors of the spooler by name, and the ports each one serves. The built-in local
// monitor serves "FILE:" and every port named like a file path; other monitors (loaded from
// modules through InitializePrintMonitor or InitializePrintMonitor2) are added with their
// ports. A printer's port is opened through the monitor that serves it, or through its driver's
// language monitor, which opens it over that port monitor's table (OpenPortEx).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <winsplp.h>
#include <winspool.h>

#include "spooler/language_monitors.h"

namespace platform::spooler {

// The entry points that the spooler calls on an open port: the same in MONITOR and MONITOR2.
struct PortEntryPoints {
    decltype(MONITOR::pfnStartDocPort) startDoc;
    decltype(MONITOR::pfnWritePort) write;
    decltype(MONITOR::pfnEndDocPort) endDoc;
    decltype(MONITOR::pfnClosePort) close;
    decltype(MONITOR::pfnGetPrinterDataFromPort) getPrinterData;  // may be null
};

// A port opened through its monitor; closing it closes the monitor's port. Calls into a
// language monitor run with the thread marked as running its code (OnLanguageMonitorThread).
class MonitorPort {
public:
    MonitorPort(const PortEntryPoints& calls, HANDLE handle, bool throughLanguageMonitor)
        : calls_(calls), handle_(handle), throughLanguageMonitor_(throughLanguageMonitor) {}
    ~MonitorPort();
    MonitorPort(const MonitorPort&) = delete;
    MonitorPort& operator=(const MonitorPort&) = delete;

    bool ThroughLanguageMonitor() const { return throughLanguageMonitor_; }
    BOOL StartDoc(const std::u16string& printerName, DWORD jobId, const DOC_INFO_1W& doc);
    BOOL Write(const BYTE* data, DWORD size, DWORD& written);
    BOOL EndDoc();
    // The monitor's answer for a printer-data value (control id 0); FALSE when it has none.
    BOOL GetPrinterData(const std::u16string& valueName, BYTE* output, DWORD size, DWORD& returned);

private:
    PortEntryPoints calls_;
    HANDLE handle_;
    bool throughLanguageMonitor_;
};

// A port's configuration channel (",XcvPort <name>"), opened through the monitor that serves
// the port; closing it closes the monitor's channel.
class XcvPort {
public:
    XcvPort(decltype(MONITOR::pfnXcvDataPort) data, decltype(MONITOR::pfnXcvClosePort) close,
            HANDLE handle)
        : data_(data), close_(close), handle_(handle) {}
    ~XcvPort();
    XcvPort(const XcvPort&) = delete;
    XcvPort& operator=(const XcvPort&) = delete;

    // The monitor's status; `output` holds what it answered, `needed` the size it needs.
    DWORD Data(const std::u16string& dataName, std::vector<BYTE> input, std::vector<BYTE>& output,
               DWORD& needed);

private:
    decltype(MONITOR::pfnXcvDataPort) data_;
    decltype(MONITOR::pfnXcvClosePort) close_;
    HANDLE handle_;
};

// Adds a monitor; its tables are copied. ERROR_INVALID_PRINT_MONITOR when a port entry point
// is missing, ERROR_PRINT_MONITOR_ALREADY_INSTALLED for a name in use.
DWORD AddPortMonitor(const std::u16string& name, const MONITOREX& monitor);
DWORD AddPortMonitor(const std::u16string& name, const MONITOR2& monitor, HANDLE monitorHandle);
// Makes the monitor serve a port; ERROR_UNKNOWN_PORT for an unknown monitor.
DWORD AddMonitorPort(const std::u16string& monitorName, const std::u16string& portName);

// Opens the printer's port through the monitor that serves it, and through the language monitor
// when one is given; null with the last error set (ERROR_UNKNOWN_PORT when no monitor serves
// it).
std::unique_ptr<MonitorPort> OpenMonitorPort(const std::u16string& portName,
                                             const std::u16string& printerName,
                                             const LanguageMonitor* languageMonitor = nullptr);

// Opens the port's configuration channel with the access granted; null with the last error
// (ERROR_UNKNOWN_PORT when no monitor serves the port, ERROR_NOT_SUPPORTED when its monitor
// has no channel).
std::unique_ptr<XcvPort> OpenXcvPort(const std::u16string& portName, ACCESS_MASK access);

// True on a thread that runs a language monitor's code: one the spooler called it on, or one
// the monitor started. Such a thread's reads of printer data go straight to the store.
bool OnLanguageMonitorThread();

}  // namespace platform::spooler
