// The language monitor's record of an open port: its names, flags, events, poll thread, jobs,
// status state and the port monitor's table through which every call goes on.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include <windows.h>
#include <winsplp.h>

namespace monitor {

inline constexpr DWORD kPortSignature = 0x4C50;

// Port flags.
inline constexpr DWORD kInJob = 0x01;
inline constexpr DWORD kRunThread = 0x02;
inline constexpr DWORD kThreadRunning = 0x04;
inline constexpr DWORD kThreadStarted = 0x40;
inline constexpr DWORD kWriteFailed = 0x200;

enum class PortKind : DWORD { kNone = 0, kUsb = 1, kParallel = 2, kNetwork = 3, kFile = 4 };

// One job between StartDocPort and EndDocPort.
struct JobNode {
    JobNode* next = nullptr;
    HANDLE printer = nullptr;  // opened on the job's printer, for SetJob
    DWORD jobId = 0;
    DWORD flags = 0;  // 0x01: between StartDocPort and EndDocPort
    std::u16string printerName;
};
inline constexpr DWORD kJobInDocument = 0x01;

// What the monitor last wrote to the Status key.
struct StatusKeyValues {
    char descriptor[256] = {};
    DWORD statusCode = 0;
    DWORD lastDebug = 0;
    DWORD action = 0;
};

// The port's status link and poll state; the status engines add their own fields.
struct PortStatusState {
    PortKind kind = PortKind::kNone;
    SOCKET socket = INVALID_SOCKET;
    bool socketOpen = false;
    std::atomic<bool> pollBusy = false;
    DWORD pollBusyFlag = 0;
    DWORD pollErrorFlag = 0;
    DWORD pollOfflineFlag = 0;
    bool queryDue = false;
    bool present = false;
    // Held across every send and its reply, so that two exchanges never interleave on the link.
    std::mutex exchange;
};

struct PortInstance {
    DWORD signature = 0;
    PortInstance* next = nullptr;
    std::u16string printerName;
    std::u16string portName;
    std::atomic<DWORD> flags = 0;
    JobNode* jobs = nullptr;  // newest first; guarded by the monitor lock
    HANDLE portHandle = nullptr;
    HANDLE wakeEvent = nullptr;      // auto-reset
    HANDLE pollDoneEvent = nullptr;  // manual-reset
    HANDLE portFreeEvent = nullptr;  // auto-reset, held by a job
    HANDLE pollThread = nullptr;
    std::atomic<ULONGLONG> lastPollTick = 0;
    std::unique_ptr<PortStatusState> status;
    std::unique_ptr<StatusKeyValues> statusValues;
    WORD modelNumber = 0;
    LONG errorCode = 0;
    LONG errorContext = 0;
    MONITOR portMonitor{};

    bool Has(DWORD flag) const { return (flags & flag) != 0; }
    void Set(DWORD flag) { flags |= flag; }
    void Clear(DWORD flag) { flags &= ~flag; }
};

}  // namespace monitor
