#include "poll_thread.h"

#include <string>

#include <winspool.h>

#include "debug_log.h"
#include "monitor_state.h"
#include "monitor_variant.h"
#include "port_jobs.h"
#include "printer_value_writers.h"
#include "status_key.h"

namespace monitor {
namespace {

constexpr DWORD kDebugMask = 0x0A;

// A DWORD of printer data; false when it is missing or of another type.
bool ReadDword(HANDLE printer, const char16_t* name, DWORD& value) {
    std::u16string valueName = name;
    DWORD type = 0;
    DWORD needed = 0;
    return GetPrinterDataW(printer, valueName.data(), &type, reinterpret_cast<LPBYTE>(&value),
                           sizeof(value), &needed) == ERROR_SUCCESS &&
           type == REG_DWORD && needed == sizeof(value);
}

// Reads "bDebug": a missing value is created with the switches' defaults; a changed one sets the
// process-wide debug switch and writes the Status key again.
void ReadDebugSwitch(PortInstance& port, HANDLE printer) {
    DWORD debug = 0;
    if (!ReadDword(printer, u"bDebug", debug)) {
        WritePrinterValue(port, kDebug, 0);
        WritePrinterValue(port, kPausing, 1);
        WritePrinterValue(port, kPollingDisable, 0);
        return;
    }
    DebugSwitch() = debug & kDebugMask;
    if (port.statusValues != nullptr && debug != port.statusValues->lastDebug) {
        port.statusValues->lastDebug = debug;
        WriteStatusKeyAgain(port);
    }
}

bool PollingDisabled(HANDLE printer) {
    DWORD disabled = 0;
    return printer != nullptr && ReadDword(printer, u"bPollingDisable", disabled) && disabled != 0;
}

// The wait of one pass: "ErrorWaitTime" while a job is queued or the last write failed.
DWORD PassWait(PortInstance& port) {
    bool jobs = false;
    {
        MonitorLock lock;
        jobs = port.jobs != nullptr;
    }
    const Timeouts& timeouts = MonitorTimeouts();
    return static_cast<DWORD>(jobs || port.Has(kWriteFailed) ? timeouts.errorWait.load()
                                                             : timeouts.idleWait.load());
}

bool IdleTooLong(const PortInstance& port) {
    const ULONGLONG now = PollTick();
    const ULONGLONG last = port.lastPollTick;
    return now < last || now - last > kIdleResetMs;
}

DWORD WINAPI PortThread(LPVOID parameter) {
    PortInstance& port = *static_cast<PortInstance*>(parameter);
    port.Set(kThreadStarted);
    SetEvent(port.portFreeEvent);
    port.Set(kThreadRunning);
    port.lastPollTick = PollTick();
    for (;;) {
        if (!port.Has(kRunThread)) {
            if (!port.Has(kInJob))
                break;
            port.Set(kRunThread);  // a job outlives a stop request
        }
        PollOnce(port);
        WaitForSingleObject(port.wakeEvent, PassWait(port));
        if (port.Has(kInJob))
            continue;
        if (IdleTooLong(port) &&
            WaitForSingleObject(port.portFreeEvent, kPortFreeWaitMs) == WAIT_OBJECT_0) {
            ResetPortStatus(port);
            SetEvent(port.portFreeEvent);
        }
    }
    port.Clear(kThreadRunning);
    ResetPortStatus(port);
    port.Clear(kRunThread | kThreadRunning);
    return 0;
}

}  // namespace

ULONGLONG PollTick() {
    return ThisMonitor().tarvo ? GetTickCount64() : GetTickCount();
}

BOOL StartPortThread(PortInstance& port, bool holdsPortFree) {
    if (port.pollThread != nullptr) {
        port.Clear(kRunThread);
        SetEvent(port.wakeEvent);
        WaitForSingleObject(port.pollThread, INFINITE);
        CloseHandle(port.pollThread);
        port.pollThread = nullptr;
    }
    port.Set(kRunThread);
    if (!holdsPortFree)
        WaitForSingleObject(port.portFreeEvent, INFINITE);
    ResetEvent(port.wakeEvent);
    SetEvent(port.pollDoneEvent);
    port.pollThread = CreateThread(nullptr, kPollThreadStack, &PortThread, &port, 0, nullptr);
    if (port.pollThread == nullptr) {
        port.Clear(kRunThread);
        SetEvent(port.portFreeEvent);
        return FALSE;
    }
    SetThreadPriority(port.pollThread, THREAD_PRIORITY_LOWEST);
    return TRUE;
}

void PollOnce(PortInstance& port) {
    ResetEvent(port.pollDoneEvent);
    PollPrinter(port);
    SetEvent(port.pollDoneEvent);
    port.lastPollTick = PollTick();
}

void PollPrinter(PortInstance& port) {
    const HANDLE printer = OpenPortPrinter(port);
    if (printer != nullptr)
        ReadDebugSwitch(port, printer);
    const bool disabled = PollingDisabled(printer);
    if (printer != nullptr)
        ClosePrinter(printer);
    if (port.status == nullptr || port.statusValues == nullptr) {
        DebugLog("?????\n");
        return;
    }
    if (disabled) {
        DebugLog("@@@ No Poll - Disabled @@@\n");
        return;
    }
    PortStatusState& state = *port.status;
    if (state.pollBusy.exchange(true)) {
        DebugLog("Last Poll still busy - returning..\n");
        return;
    }
    state.pollBusyFlag = 0;
    state.pollErrorFlag = 0;
    state.pollOfflineFlag = 0;
    ThisMonitor().statusQuery(port);
    state.pollBusy = false;
    DebugLog("%ws - #############################################\n", port.portName.c_str());
}

}  // namespace monitor
