// Timed waits on the layer's one clock (see UseVirtualClock in platform_test_controls.h): under
// virtual time a wait ends when the clock is advanced past its deadline.
#pragma once

#include <functional>
#include <mutex>

#include <windows.h>

namespace platform {

// Waits until `ready` holds or `timeoutMs` has passed on the clock. `ready` is evaluated
// under `lock`; wakers call NotifyClockWaiters after changing what it reads.
// Returns the last value of `ready`, which is asked once per look and may take what it finds.
// A non-zero `pollMs` also looks again after that many real milliseconds, for states that
// change where no notification comes from.
bool WaitOnClock(std::unique_lock<std::mutex>& lock, DWORD timeoutMs,
                 const std::function<bool()>& ready, DWORD pollMs = 0);
void NotifyClockWaiters();
// The mutex that guards every state a WaitOnClock predicate reads.
std::mutex& ClockWaitMutex();

}  // namespace platform
