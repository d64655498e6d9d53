// The monitor's process-wide state: its lock, the list of open ports, the time-outs read at
// load and the debug switch.
#pragma once

#include <atomic>

#include <windows.h>

#include "port_instance.h"

namespace monitor {

// The monitor lock: guards the port list and every port's job list. Never held while a port
// monitor is called or an event is waited for.
class MonitorLock {
public:
    MonitorLock();
    ~MonitorLock();
    MonitorLock(const MonitorLock&) = delete;
    MonitorLock& operator=(const MonitorLock&) = delete;
};

// The newest port first; read and changed under the monitor lock.
PortInstance*& PortList();
// True when `port` is an open port of this monitor; under the monitor lock.
bool IsListedPort(const PortInstance* port);

struct Timeouts {
    std::atomic<ULONGLONG> endOfJob = 2000;
    std::atomic<ULONGLONG> errorWait = 2000;
    std::atomic<ULONGLONG> idleWait = 2000;
};
Timeouts& MonitorTimeouts();

// "bDebug" AND 0x0A, as the last poll of any port found it.
std::atomic<DWORD>& DebugSwitch();

}  // namespace monitor
