// Timers on the layer's clock: WM_TIMER comes from the queue when a timer is due.
#include <algorithm>

#include <platform_extensions.h>
#include <windows.h>

#include "base/clock.h"
#include "user/message_queue.h"
#include "user/window.h"

using namespace platform::user;

namespace {

UINT Clamped(UINT elapse) {
    return std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
}

UINT_PTR nextThreadTimerId = 0x7FF0;  // guarded by the clock's mutex

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
    DWORD threadId = GetCurrentThreadId();
    if (hwnd) {
        const auto window = FindWindowObject(hwnd);
        if (!window)
            return 0;
        if (window->threadId != threadId)
            return platform::Fail<UINT_PTR>(ERROR_ACCESS_DENIED);
    }
    ThreadQueue& queue = CurrentQueue();
    const ULONGLONG due = GetTickCount64() + Clamped(elapse);
    std::lock_guard lock(platform::ClockWaitMutex());
    if (!hwnd)
        id = ++nextThreadTimerId;
    const auto existing =
        std::find_if(queue.timers.begin(), queue.timers.end(),
                     [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (existing != queue.timers.end())
        *existing = {hwnd, id, Clamped(elapse), timerProc, due};
    else
        queue.timers.push_back({hwnd, id, Clamped(elapse), timerProc, due});
    platform::NotifyClockWaiters();
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    ThreadQueue& queue = CurrentQueue();
    std::lock_guard lock(platform::ClockWaitMutex());
    const size_t removed =
        std::erase_if(queue.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    std::erase_if(queue.posted, [&](const MSG& m) {
        return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id;
    });
    return removed ? TRUE : platform::Fail(ERROR_INVALID_PARAMETER);
}
