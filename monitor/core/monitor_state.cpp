#include "monitor_state.h"

namespace monitor {
namespace {

CRITICAL_SECTION& Lock() {
    static CRITICAL_SECTION* lock = [] {
        auto* made = new CRITICAL_SECTION;
        InitializeCriticalSection(made);
        return made;
    }();
    return *lock;
}

}  // namespace

MonitorLock::MonitorLock() {
    EnterCriticalSection(&Lock());
}

MonitorLock::~MonitorLock() {
    LeaveCriticalSection(&Lock());
}

PortInstance*& PortList() {
    static PortInstance* ports = nullptr;
    return ports;
}

bool IsListedPort(const PortInstance* port) {
    for (const PortInstance* listed = PortList(); listed != nullptr; listed = listed->next) {
        if (listed == port)
            return listed->signature == kPortSignature;
    }
    return false;
}

Timeouts& MonitorTimeouts() {
    static Timeouts timeouts;
    return timeouts;
}

std::atomic<DWORD>& DebugSwitch() {
    static std::atomic<DWORD> debugSwitch = 0;
    return debugSwitch;
}

}  // namespace monitor
