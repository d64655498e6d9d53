#include "spooler/local_monitor.h"

#include <string>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "files/file_handles.h"
#include "files/handed_files.h"
#include "service/service_link.h"
#include "spooler/job_output_files.h"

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

HANDLE CreateForWriting(const WCHAR* path) {
    return CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The job's file, emptied: the port's own file, which an administrator configured; for "FILE:"
// the job's output file as the submitting process opened it. An engine that runs in its own
// user's process opens the output file itself when it holds none (the job was spooled by
// another process of the user).
HANDLE OpenTarget(const LocalPort& port, DWORD jobId, const DOC_INFO_1W* doc) {
    if (_wcsicmp(port.name.c_str(), kFilePort) != 0)
        return CreateForWriting(port.name.c_str());
    if (Descriptor file = OutputFileOf(jobId))
        return OpenDescriptor(std::move(file), kWriteRight, FILE_SHARE_READ, true);
    if (service::HostsEngine() || doc == nullptr || doc->pOutputFile == nullptr ||
        *doc->pOutputFile == 0) {
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    return CreateForWriting(doc->pOutputFile);
}

BOOL WINAPI StartDocPort(HANDLE handle, LPWSTR, DWORD jobId, DWORD level, LPBYTE docInfo) {
    LocalPort* port = PortOf(handle);
    if (port == nullptr || port->file != INVALID_HANDLE_VALUE)
        return Fail(ERROR_INVALID_PARAMETER);
    if (level != 1)
        return Fail(ERROR_INVALID_LEVEL);
    port->file = OpenTarget(*port, jobId, reinterpret_cast<const DOC_INFO_1W*>(docInfo));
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
