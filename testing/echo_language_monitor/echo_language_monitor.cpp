// A language monitor that passes every job through to its port monitor unchanged and reports
// no ejection itself. GetPrinterDataFromPort answers "Echo" with "echo:" and the printer's
// stored "Echo" value, read as a monitor reads its printer's data; every other name is refused.
#include <cstring>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>
#include <winsplp.h>
#include <winspool.h>

namespace {

struct EchoPort {
    MONITOR portMonitor;
    HANDLE port;
    std::u16string printerName;
};

EchoPort* PortOf(HANDLE handle) {
    return static_cast<EchoPort*>(handle);
}

BOOL WINAPI OpenPortEx(LPWSTR portName, LPWSTR printerName, PHANDLE handle, MONITOR* monitor) {
    if (monitor == nullptr || monitor->pfnOpenPort == nullptr || handle == nullptr)
        return platform::Fail(ERROR_INVALID_PRINT_MONITOR);
    auto* port = new EchoPort{*monitor, nullptr, printerName};
    if (!monitor->pfnOpenPort(portName, &port->port)) {
        delete port;
        return FALSE;
    }
    *handle = port;
    return TRUE;
}

BOOL WINAPI StartDocPort(HANDLE handle, LPWSTR printerName, DWORD jobId, DWORD level,
                         LPBYTE docInfo) {
    EchoPort* port = PortOf(handle);
    return port->portMonitor.pfnStartDocPort(port->port, printerName, jobId, level, docInfo);
}

BOOL WINAPI WritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
    EchoPort* port = PortOf(handle);
    return port->portMonitor.pfnWritePort(port->port, buffer, size, written);
}

BOOL WINAPI ReadPort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD read) {
    EchoPort* port = PortOf(handle);
    return port->portMonitor.pfnReadPort(port->port, buffer, size, read);
}

BOOL WINAPI EndDocPort(HANDLE handle) {
    EchoPort* port = PortOf(handle);
    return port->portMonitor.pfnEndDocPort(port->port);
}

BOOL WINAPI ClosePort(HANDLE handle) {
    EchoPort* port = PortOf(handle);
    const BOOL closed = port->portMonitor.pfnClosePort(port->port);
    delete port;
    return closed;
}

// The printer's stored "Echo", read through the spooler as the monitor's own read.
std::vector<BYTE> StoredEcho(EchoPort& port) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(port.printerName.data(), &printer, nullptr))
        return {};
    std::vector<BYTE> value(256);
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::u16string name = u"Echo";
    if (GetPrinterDataW(printer, name.data(), &type, value.data(), static_cast<DWORD>(value.size()),
                        &size) != ERROR_SUCCESS)
        size = 0;
    ClosePrinter(printer);
    value.resize(size);
    return value;
}

BOOL WINAPI GetPrinterDataFromPort(HANDLE handle, DWORD controlId, LPWSTR valueName, LPWSTR, DWORD,
                                   LPWSTR output, DWORD outputSize, LPDWORD returned) {
    EchoPort* port = PortOf(handle);
    if (controlId != 0 || valueName == nullptr || platform::WideView(valueName) != u"Echo")
        return platform::Fail(ERROR_INVALID_PARAMETER);
    std::vector<BYTE> answer = {'e', 'c', 'h', 'o', ':'};
    const std::vector<BYTE> stored = StoredEcho(*port);
    answer.insert(answer.end(), stored.begin(), stored.end());
    *returned = static_cast<DWORD>(answer.size());
    if (output != nullptr && outputSize >= answer.size())
        std::memcpy(output, answer.data(), answer.size());
    return TRUE;
}

MONITOREX table = {sizeof(MONITOR),
                   {nullptr, nullptr, &OpenPortEx, &StartDocPort, &WritePort, &ReadPort,
                    &EndDocPort, &ClosePort, nullptr, nullptr, nullptr, nullptr,
                    &GetPrinterDataFromPort, nullptr, nullptr, nullptr, nullptr}};

}  // namespace

DLLEXPORT LPMONITOREX InitializePrintMonitor(LPWSTR registryPath) {
    return registryPath != nullptr ? &table : nullptr;
}
