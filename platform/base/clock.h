// Time: one clock behind GetTickCount, Sleep and GetLocalTime. Tests switch it to virtual
// time, in which Sleep and timed waits advance the clock instead of waiting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "base/win_types.h"

#define INFINITE 0xFFFFFFFFu

DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD milliseconds);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);

namespace platform {

// Switches the process to virtual time that starts at the given local time.
void UseVirtualClock(const SYSTEMTIME& start);
bool IsVirtualClock();
// Moves virtual time forward and wakes every timed wait whose deadline has passed.
void AdvanceClock(DWORD milliseconds);

// Waits until `ready` holds or `timeoutMs` has passed on the clock. `ready` is evaluated
// under `lock`; wakers call NotifyClockWaiters after changing what it reads.
// Returns the last value of `ready`.
bool WaitOnClock(std::unique_lock<std::mutex>& lock, DWORD timeoutMs,
                 const std::function<bool()>& ready);
void NotifyClockWaiters();
// The mutex that guards every state a WaitOnClock predicate reads.
std::mutex& ClockWaitMutex();

}  // namespace platform
