#include "user/message_retrieval.h"

#include <algorithm>
#include <vector>

#include "base/clock.h"
#include "user/input_state.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/posted_position.h"
#include "user/window.h"

namespace platform::user {
namespace {

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

// The windows a filter for `hwnd` takes messages for: the window and its descendants; every
// window when there is no filter. Found before the clock's lock is taken, as the window lock
// is never taken under it.
struct WindowFilter {
    std::vector<HWND> windows;

    static WindowFilter For(HWND hwnd) {
        if (!hwnd)
            return {};
        WindowFilter filter{{hwnd}};
        std::lock_guard lock(WindowLock());
        for (size_t i = 0; i < filter.windows.size(); ++i) {
            if (const auto window = PeekWindowObject(filter.windows[i]))
                filter.windows.insert(filter.windows.end(), window->children.begin(),
                                      window->children.end());
        }
        return filter;
    }

    bool Takes(HWND target) const {
        return windows.empty() ||
               std::find(windows.begin(), windows.end(), target) != windows.end();
    }
};

// The time and mouse position of a message made now (read before the clock's lock is taken).
struct Moment {
    ULONGLONG ticks;
    POINT cursor;
};

Moment Now() {
    Moment now{GetTickCount64(), {}};
    GetCursorPos(&now.cursor);
    return now;
}

MSG Stamped(const Moment& now, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return {hwnd, message, wParam, lParam, static_cast<DWORD>(now.ticks), now.cursor};
}

// A posted message or the quit request, under the clock's lock. A window's posted position
// is taken out whatever the filter, for the caller to apply.
bool TakeQueued(ThreadQueue& queue, const Moment& now, MSG& msg, const WindowFilter& filter,
                UINT filterMin, UINT filterMax, UINT remove, UINT positionMessage) {
    const auto posted = std::find_if(queue.posted.begin(), queue.posted.end(), [&](const MSG& m) {
        return m.message == positionMessage ||
               (filter.Takes(m.hwnd) && InRange(m.message, filterMin, filterMax));
    });
    if (posted != queue.posted.end()) {
        msg = *posted;
        if ((remove & PM_REMOVE) || msg.message == positionMessage)
            queue.posted.erase(posted);
        return true;
    }
    if (queue.quitCode && InRange(WM_QUIT, filterMin, filterMax)) {
        msg = Stamped(now, nullptr, WM_QUIT, static_cast<WPARAM>(*queue.quitCode), 0);
        if (remove & PM_REMOVE)
            queue.quitCode.reset();
        return true;
    }
    return false;
}

// A due timer, under the clock's lock.
bool TakeTimer(ThreadQueue& queue, const Moment& now, MSG& msg, const WindowFilter& filter,
               UINT filterMin, UINT filterMax, UINT remove) {
    if (!InRange(WM_TIMER, filterMin, filterMax))
        return false;
    for (Timer& timer : queue.timers) {
        if (timer.due > now.ticks || !filter.Takes(timer.hwnd))
            continue;
        msg = Stamped(now, timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc));
        if (remove & PM_REMOVE)
            timer.due = now.ticks + timer.elapse;
        return true;
    }
    return false;
}

DWORD UntilNextTimer(const ThreadQueue& queue, const Moment& now) {
    ULONGLONG soonest = INFINITE;
    for (const Timer& timer : queue.timers)
        soonest = std::min<ULONGLONG>(soonest, timer.due > now.ticks ? timer.due - now.ticks : 0);
    return static_cast<DWORD>(soonest);
}

}  // namespace

bool NextMessage(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove, bool wait) {
    ThreadQueue& queue = CurrentQueue();
    const UINT positionMessage = PostedPositionMessage();
    for (;;) {
        AnswerIncomingSends();
        const Moment now = Now();
        const WindowFilter filter = WindowFilter::For(hwnd);
        HWND placed = nullptr;
        {
            std::lock_guard lock(ClockWaitMutex());
            if (TakeQueued(queue, now, msg, filter, filterMin, filterMax, remove,
                           positionMessage)) {
                if (msg.message != positionMessage) {
                    queue.lastTime = msg.time;
                    queue.lastPoint = msg.pt;
                    if (remove & PM_REMOVE)
                        NoteInputMessage(queue, msg);
                    return true;
                }
                placed = msg.hwnd;
            }
            queue.paintHint = false;
        }
        if (placed) {
            ApplyPostedPosition(placed);
            continue;
        }
        if (InRange(WM_PAINT, filterMin, filterMax)) {
            if (const HWND toPaint = WindowNeedingPaint(queue.threadId, hwnd)) {
                msg = Stamped(now, toPaint, WM_PAINT, 0, 0);
                return true;
            }
        }
        {
            std::unique_lock lock(ClockWaitMutex());
            if (TakeTimer(queue, now, msg, filter, filterMin, filterMax, remove))
                return true;
            if (!wait)
                return false;
            WaitOnClock(lock, UntilNextTimer(queue, now), [&] {
                return !queue.posted.empty() || !queue.incoming.empty() || queue.quitCode ||
                       queue.paintHint;
            });
        }
    }
}

}  // namespace platform::user
