#include "port_entry_points.h"

#include <msvcrt.h>
#include <platform_extensions.h>
#include <winspool.h>

#include "debug_log.h"
#include "monitor_state.h"
#include "monitor_variant.h"
#include "poll_thread.h"
#include "port_jobs.h"
#include "registry_timeouts.h"
#include "status_key.h"
#include "status_socket.h"

namespace monitor {
namespace {

MONITOREX monitorTable = {sizeof(MONITOR),
                          {nullptr, nullptr, &OpenPortEx, &StartDocPort, &WritePort, &ReadPort,
                           &EndDocPort, &ClosePort, nullptr, nullptr, nullptr, nullptr,
                           &GetPrinterDataFromPort, nullptr, nullptr, nullptr, nullptr}};
static_assert(sizeof(MONITOREX) == 144 && sizeof(MONITOR) == 136);

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           _wcsnicmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// The port of a handle the spooler hands back: only a port of the list is believed.
PortInstance* FindPort(HANDLE handle) {
    auto* port = static_cast<PortInstance*>(handle);
    MonitorLock lock;
    return port != nullptr && IsListedPort(port) ? port : nullptr;
}

PortInstance* FindPortByName(std::u16string_view name) {
    for (PortInstance* port = PortList(); port != nullptr; port = port->next) {
        if (port->portName.size() == name.size() &&
            _wcsnicmp(port->portName.c_str(), name.data(), name.size()) == 0)
            return port;
    }
    return nullptr;
}

PortKind KindOfPort(std::u16string_view name) {
    if (StartsWith(name, u"USB"))
        return PortKind::kUsb;
    if (StartsWith(name, u"LPT"))
        return PortKind::kParallel;
    if (IsFilePort(name))
        return PortKind::kFile;
    return PortKind::kNetwork;
}

// Under the monitor lock: the new record at the head of the list, with its three events.
PortInstance* CreatePortInstance(LPCWSTR portName, LPCWSTR printerName) {
    auto port = std::make_unique<PortInstance>();
    port->portFreeEvent = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    port->wakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    port->pollDoneEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    if (port->portFreeEvent == nullptr || port->wakeEvent == nullptr ||
        port->pollDoneEvent == nullptr) {
        for (const HANDLE event : {port->portFreeEvent, port->wakeEvent, port->pollDoneEvent}) {
            if (event != nullptr)
                CloseHandle(event);
        }
        return nullptr;
    }
    port->portName = portName;
    port->printerName = printerName;
    port->signature = kPortSignature;
    port->next = PortList();
    PortList() = port.get();
    return port.release();
}

// Under the monitor lock: unlinks the record and frees it with its events, thread and jobs.
void DestroyPortInstance(PortInstance* port) {
    for (PortInstance** link = &PortList(); *link != nullptr; link = &(*link)->next) {
        if (*link == port) {
            *link = port->next;
            break;
        }
    }
    for (const HANDLE handle :
         {port->portFreeEvent, port->wakeEvent, port->pollDoneEvent, port->pollThread}) {
        if (handle != nullptr)
            CloseHandle(handle);
    }
    for (JobNode* job = port->jobs; job != nullptr;) {
        JobNode* next = job->next;
        FreeJob(job);
        job = next;
    }
    port->signature = 0;
    delete port;
}

// The status state of a new port, and its status socket at once for a network port. Runs
// outside the monitor lock: a connect may take its time-out.
void EnsureSocketOpen(PortInstance& port) {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return;
    auto state = std::make_unique<PortStatusState>();
    state->kind = KindOfPort(port.portName);
    if (state->kind == PortKind::kNetwork && !StartsWith(port.portName, u"TS") &&
        !StartsWith(port.portName, u"NE")) {
        if (OpenStatusSocket(*state, port.portName))
            DebugLog("LM - Socket Open --- Success --- (%S)\n", port.portName.c_str());
        else
            DebugLog("LM - Socket Open ####### FAILURE ####### (%S)\n", port.portName.c_str());
    }
    state->queryDue = true;
    state->present = false;
    port.statusValues = std::make_unique<StatusKeyValues>();
    port.status = std::move(state);
}

void FreePortState(PortInstance& port) {
    if (port.status == nullptr)
        return;
    if (port.status->socketOpen)
        CloseStatusSocket(*port.status, port.portName);
    port.status.reset();
    port.statusValues.reset();
    WSACleanup();
}

bool HasRequiredEntries(const MONITOR* portMonitor) {
    return portMonitor != nullptr && portMonitor->pfnOpenPort != nullptr &&
           portMonitor->pfnStartDocPort != nullptr && portMonitor->pfnWritePort != nullptr &&
           portMonitor->pfnReadPort != nullptr && portMonitor->pfnClosePort != nullptr;
}

// After a failed write: lets the poll thread read the printer's status before the spooler
// hears of the failure.
void PollAfterFailedWrite(PortInstance& port) {
    if (!port.Has(kThreadRunning))
        return;
    ResetEvent(port.pollDoneEvent);
    SetEvent(port.wakeEvent);
    WaitForSingleObject(port.pollDoneEvent, INFINITE);
}

}  // namespace

bool IsFilePort(std::u16string_view portName) {
    return StartsWith(portName, u"FILE:") || StartsWith(portName, u"NulPort");
}

LPMONITOREX InitializeMonitor(LPWSTR registryPath) {
    if (registryPath == nullptr || *registryPath == 0)
        return platform::Fail<LPMONITOREX>(ERROR_INVALID_PARAMETER);
    const LSTATUS status = ReadRegistryTimeouts(registryPath);
    if (status != ERROR_SUCCESS)
        return platform::Fail<LPMONITOREX>(static_cast<DWORD>(status));
    return &monitorTable;
}

BOOL WINAPI OpenPortEx(LPWSTR portName, LPWSTR printerName, PHANDLE handle, MONITOR* portMonitor) {
    if (!HasRequiredEntries(portMonitor))
        return platform::Fail(ERROR_INVALID_PRINT_MONITOR);
    if (portName == nullptr || *portName == 0 || printerName == nullptr || handle == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    PortInstance* port = nullptr;
    {
        MonitorLock lock;
        if (FindPortByName(portName) != nullptr)
            return platform::Fail(ERROR_BUSY);
        port = CreatePortInstance(portName, printerName);
    }
    if (port == nullptr)
        return platform::Fail(ERROR_NOT_ENOUGH_MEMORY);
    EnsureSocketOpen(*port);
    if (!portMonitor->pfnOpenPort(portName, &port->portHandle)) {
        const DWORD error = GetLastError();
        FreePortState(*port);
        MonitorLock lock;
        DestroyPortInstance(port);
        return platform::Fail(error);
    }
    port->portMonitor = *portMonitor;
    *handle = port;
    StartPortThread(*port);
    return TRUE;
}

BOOL WINAPI StartDocPort(HANDLE handle, LPWSTR printerName, DWORD jobId, DWORD level,
                         LPBYTE docInfo) {
    PortInstance* port = FindPort(handle);
    if (port == nullptr || docInfo == nullptr || printerName == nullptr || *printerName == 0)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (level != 1)
        return platform::Fail(ERROR_INVALID_LEVEL);
    if (port->Has(kInJob))
        return platform::Fail(ERROR_BUSY);
    auto job = std::make_unique<JobNode>();
    job->printerName = printerName;
    ThisMonitor().onStartDoc(*port);
    if (!OpenPrinterW(printerName, &job->printer, nullptr))
        return FALSE;
    port->Set(kInJob);
    if (!port->portMonitor.pfnStartDocPort(port->portHandle, printerName, jobId, 1, docInfo)) {
        const DWORD error = GetLastError();
        port->Clear(kInJob);
        FreeJob(job.release());
        return platform::Fail(error);
    }
    if (!port->Has(kRunThread))
        StartPortThread(*port);
    job->flags = kJobInDocument;
    job->jobId = jobId;
    AddJob(*port, job.release());
    WaitForSingleObject(port->portFreeEvent, INFINITE);  // held until EndDocPort
    return TRUE;
}

BOOL WINAPI WritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
    PortInstance* port = FindPort(handle);
    if (port == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const BOOL result = port->portMonitor.pfnWritePort(port->portHandle, buffer, size, written);
    if (result) {
        port->Clear(kWriteFailed);
        return result;
    }
    const DWORD error = GetLastError();
    port->Set(kWriteFailed);
    PollAfterFailedWrite(*port);
    return platform::Fail(error, result);
}

BOOL WINAPI ReadPort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD read) {
    PortInstance* port = FindPort(handle);
    if (port == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    return port->portMonitor.pfnReadPort(port->portHandle, buffer, size, read);
}

BOOL WINAPI EndDocPort(HANDLE handle) {
    PortInstance* port = FindPort(handle);
    if (port == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (port->portMonitor.pfnEndDocPort != nullptr)
        port->portMonitor.pfnEndDocPort(port->portHandle);
    DWORD newestJob = 0;
    bool anyJob = false;
    {
        MonitorLock lock;
        if (port->jobs != nullptr) {
            anyJob = true;
            newestJob = port->jobs->jobId;
        }
    }
    if (anyJob)
        MarkJobsEjected(*port, newestJob);
    port->Clear(kInJob);
    if (port->Has(kThreadRunning))
        SetEvent(port->wakeEvent);
    SetEvent(port->portFreeEvent);
    if (ThisMonitor().tarvo) {
        DebugLog("TVLM - EndDocPort %S\n", port->portName.c_str());
    } else {
        ThisMonitor().onEndDoc(*port);
        PollOnce(*port);
    }
    return TRUE;
}

BOOL WINAPI ClosePort(HANDLE handle) {
    PortInstance* port = FindPort(handle);
    if (port == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (ThisMonitor().tarvo)
        WriteStatusKey(*port, nullptr, 0, 1);
    port->Clear(kInJob);
    if (port->pollThread != nullptr) {
        port->Clear(kRunThread | kInJob);
        SetEvent(port->wakeEvent);
        WaitForSingleObject(port->pollThread, INFINITE);
    }
    if (port->portMonitor.pfnClosePort != nullptr)
        port->portMonitor.pfnClosePort(port->portHandle);
    FreePortState(*port);
    MonitorLock lock;
    DestroyPortInstance(port);
    return TRUE;
}

// The request interface belongs to the status engines; until they answer, the stored value does.
BOOL WINAPI GetPrinterDataFromPort(HANDLE handle, DWORD, LPWSTR, LPWSTR, DWORD, LPWSTR, DWORD,
                                   LPDWORD) {
    if (FindPort(handle) == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    return platform::Fail(ERROR_NOT_SUPPORTED);
}

BOOL WriteToPrinter(PortInstance& port, const BYTE* bytes, DWORD length) {
    DWORD written = 0;
    const BOOL result =
        port.portMonitor.pfnWritePort(port.portHandle, const_cast<LPBYTE>(bytes), length, &written);
    if (result) {
        port.Clear(kWriteFailed);
    } else {
        port.Set(kWriteFailed);
        if (port.Has(kThreadRunning))
            SetEvent(port.wakeEvent);
    }
    return result;
}

}  // namespace monitor
