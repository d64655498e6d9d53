#include "spooler/local_monitor.h"

#include <string>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

namespace platform::spooler {
namespace {

constexpr char16_t kFilePort[] = u"FILE:";

struct LocalPort {
    std::u16string name;
    HANDLE file = INVALID_HANDLE_VALUE;
};

LocalPort* PortOf(HANDLE handle) {
    return static_cast<LocalPort*>(handle);
}

BOOL WINAPI OpenPort(HANDLE, LPWSTR name, PHANDLE handle) {
    if (name == nullptr || handle == nullptr || !IsLocalFilePort(WideView(name))) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *handle = new LocalPort{std::u16string(WideView(name))};
    return TRUE;
}

// The job's file: the port itself, or for "FILE:" the document's output file.
std::u16string TargetOf(const LocalPort& port, const DOC_INFO_1W* doc) {
    if (_wcsicmp(port.name.c_str(), kFilePort) != 0)
        return port.name;
    return doc != nullptr ? std::u16string(WideView(doc->pOutputFile)) : std::u16string();
}

BOOL WINAPI StartDocPort(HANDLE handle, LPWSTR, DWORD, DWORD level, LPBYTE docInfo) {
    LocalPort* port = PortOf(handle);
    if (port == nullptr || port->file != INVALID_HANDLE_VALUE)
        return Fail(ERROR_INVALID_PARAMETER);
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    const std::u16string target = TargetOf(*port, reinterpret_cast<const DOC_INFO_1W*>(docInfo));
    if (target.empty())
        return Fail(ERROR_INVALID_PARAMETER);
    port->file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    return port->file != INVALID_HANDLE_VALUE;
}

BOOL WINAPI WritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
    LocalPort* port = PortOf(handle);
    if (port == nullptr || port->file == INVALID_HANDLE_VALUE)
        return Fail(ERROR_INVALID_PARAMETER);
    return WriteFile(port->file, buffer, size, written, nullptr);
}

BOOL WINAPI ReadPort(HANDLE, LPBYTE, DWORD, LPDWORD read) {
    if (read != nullptr)
        *read = 0;
    return Fail(ERROR_NOT_SUPPORTED);
}

BOOL WINAPI EndDocPort(HANDLE handle) {
    LocalPort* port = PortOf(handle);
    if (port == nullptr || port->file == INVALID_HANDLE_VALUE)
        return Fail(ERROR_INVALID_PARAMETER);
    const BOOL flushed = FlushFileBuffers(port->file);
    CloseHandle(port->file);
    port->file = INVALID_HANDLE_VALUE;
    return flushed;
}

BOOL WINAPI ClosePort(HANDLE handle) {
    LocalPort* port = PortOf(handle);
    if (port == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    if (port->file != INVALID_HANDLE_VALUE)
        CloseHandle(port->file);
    delete port;
    return TRUE;
}

bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

const MONITOR2& LocalMonitor() {
    static const MONITOR2 monitor = [] {
        MONITOR2 table{};
        table.cbSize = sizeof table;
        table.pfnOpenPort = OpenPort;
        table.pfnStartDocPort = StartDocPort;
        table.pfnWritePort = WritePort;
        table.pfnReadPort = ReadPort;
        table.pfnEndDocPort = EndDocPort;
        table.pfnClosePort = ClosePort;
        return table;
    }();
    return monitor;
}

bool IsLocalFilePort(std::u16string_view name) {
    const bool drivePath = name.size() > 3 && IsLetter(name[0]) && name[1] == u':' &&
                           (name[2] == u'\\' || name[2] == u'/');
    return drivePath || _wcsicmp(std::u16string(name).c_str(), kFilePort) == 0;
}

}  // namespace platform::spooler
