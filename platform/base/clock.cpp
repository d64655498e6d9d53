#include "base/clock.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <thread>

#include <platform_test_controls.h>

namespace {

struct VirtualTime {
    bool active = false;
    ULONGLONG ticks = 0;      // milliseconds since the virtual start
    time_t startSeconds = 0;  // local wall time at the virtual start
    WORD startMilliseconds = 0;
};

// Replaced in a forked child, whose copy may still count the parent's waiting threads.
std::condition_variable* waiters = new std::condition_variable;

std::condition_variable& Waiters() {
    return *waiters;
}

VirtualTime virtualTime;  // guarded by ClockWaitMutex()

ULONGLONG RealTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

SYSTEMTIME ToSystemTime(const tm& t, WORD milliseconds) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    st.wMilliseconds = milliseconds;
    return st;
}

// The current wall time as seconds and milliseconds, real or virtual.
std::pair<time_t, WORD> WallTime() {
    std::lock_guard lock(platform::ClockWaitMutex());
    if (virtualTime.active) {
        const ULONGLONG ms = virtualTime.startMilliseconds + virtualTime.ticks;
        return {virtualTime.startSeconds + static_cast<time_t>(ms / 1000),
                static_cast<WORD>(ms % 1000)};
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return {now.tv_sec, static_cast<WORD>(now.tv_nsec / 1000000)};
}

}  // namespace

ULONGLONG GetTickCount64() {
    std::lock_guard lock(platform::ClockWaitMutex());
    return virtualTime.active ? virtualTime.ticks : RealTicks();
}

DWORD GetTickCount() {
    return static_cast<DWORD>(GetTickCount64());
}

void Sleep(DWORD milliseconds) {
    if (!platform::IsVirtualClock()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    if (milliseconds != INFINITE)
        platform::AdvanceClock(milliseconds);
    std::this_thread::yield();
}

void GetLocalTime(LPSYSTEMTIME time) {
    const auto [seconds, milliseconds] = WallTime();
    tm local{};
    localtime_r(&seconds, &local);
    *time = ToSystemTime(local, milliseconds);
}

void GetSystemTime(LPSYSTEMTIME time) {
    const auto [seconds, milliseconds] = WallTime();
    tm utc{};
    gmtime_r(&seconds, &utc);
    *time = ToSystemTime(utc, milliseconds);
}

namespace platform {

// Every wait of the layer goes through this mutex, so a fork holds it: the child gets the
// clock's state whole and the mutex free.
std::mutex& ClockWaitMutex() {
    static std::mutex* mutex = [] {
        auto* made = new std::mutex;
        pthread_atfork([] { ClockWaitMutex().lock(); }, [] { ClockWaitMutex().unlock(); },
                       [] {
                           waiters = new std::condition_variable;
                           ClockWaitMutex().unlock();
                       });
        return made;
    }();
    return *mutex;
}

void UseVirtualClock(const SYSTEMTIME& start) {
    tm local{};
    local.tm_year = start.wYear - 1900;
    local.tm_mon = start.wMonth - 1;
    local.tm_mday = start.wDay;
    local.tm_hour = start.wHour;
    local.tm_min = start.wMinute;
    local.tm_sec = start.wSecond;
    local.tm_isdst = -1;
    std::lock_guard lock(ClockWaitMutex());
    virtualTime = {true, 0, mktime(&local), start.wMilliseconds};
}

bool IsVirtualClock() {
    std::lock_guard lock(ClockWaitMutex());
    return virtualTime.active;
}

void AdvanceClock(DWORD milliseconds) {
    {
        std::lock_guard lock(ClockWaitMutex());
        virtualTime.ticks += milliseconds;
    }
    Waiters().notify_all();
}

void NotifyClockWaiters() {
    Waiters().notify_all();
}

bool WaitOnClock(std::unique_lock<std::mutex>& lock, DWORD timeoutMs,
                 const std::function<bool()>& ready, DWORD pollMs) {
    const bool limited = timeoutMs != INFINITE;
    const auto now = [] { return virtualTime.active ? virtualTime.ticks : RealTicks(); };
    const ULONGLONG deadline = limited ? now() + timeoutMs : 0;
    // `ready` may take what it finds (an auto-reset event), so it is asked once per look.
    for (;;) {
        if (ready())
            return true;
        const ULONGLONG current = now();
        if (limited && current >= deadline)
            return false;
        const bool realLimit = limited && !virtualTime.active;
        if (pollMs != 0) {
            const ULONGLONG slice =
                realLimit ? std::min<ULONGLONG>(pollMs, deadline - current) : pollMs;
            Waiters().wait_for(lock, std::chrono::milliseconds(slice));
        } else if (realLimit) {
            Waiters().wait_for(lock, std::chrono::milliseconds(deadline - current));
        } else {
            Waiters().wait(lock);
        }
    }
}

}  // namespace platform
