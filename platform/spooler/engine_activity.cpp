#include "spooler/engine_activity.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <list>
#include <mutex>

#include <platform_test_controls.h>

#include "base/clock.h"

namespace platform::spooler {
namespace {

constexpr DWORD kPollMs = 100;  // for work of other processes, which sends no notice

struct Sleeper {
    ULONGLONG deadline;
    bool expired = false;
};

// Guarded by ClockWaitMutex(), which WaitOnClock needs for its predicates.
struct Activity {
    int running = 0;
    std::list<Sleeper*> sleepers;
    ULONGLONG jobChanges = 0;       // what sleepers wake for
    ULONGLONG activityChanges = 0;  // what only waiters wake for
    bool ending = false;
};

Activity activity;

// A forked child has none of the engine's threads: nothing of its work runs or sleeps there.
// (The clock's fork handlers, registered before, keep the mutex whole across the fork.)
void RegisterForkHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        ClockWaitMutex();
        pthread_atfork(nullptr, nullptr, [] {
            activity.running = 0;
            activity.sleepers.clear();
        });
    });
}

ULONGLONG Changes() {
    return activity.jobChanges + activity.activityChanges;
}

void NoteActivity() {
    ++activity.activityChanges;
    NotifyClockWaiters();
}

// Virtual time, every engine thread asleep: moves the clock to the earliest deadline (at
// most `limit`) and wakes the sleepers it reaches.
void AdvanceToNextDeadline(std::unique_lock<std::mutex>& lock, ULONGLONG limit) {
    ULONGLONG next = limit;
    for (const Sleeper* sleeper : activity.sleepers)
        next = std::min(next, sleeper->deadline);
    lock.unlock();
    const ULONGLONG now = GetTickCount64();
    if (next > now)
        AdvanceClock(static_cast<DWORD>(std::min<ULONGLONG>(next - now, INFINITE - 1)));
    lock.lock();
    for (Sleeper* sleeper : activity.sleepers) {
        if (sleeper->deadline <= next)
            sleeper->expired = true;
    }
    NoteActivity();
}

}  // namespace

EngineWork::EngineWork() : owner_(getpid()) {
    RegisterForkHandler();
    std::lock_guard lock(ClockWaitMutex());
    ++activity.running;
    NoteActivity();
}

EngineWork::~EngineWork() {
    if (!counted_ || owner_ != getpid())
        return;
    std::lock_guard lock(ClockWaitMutex());
    --activity.running;
    NoteActivity();
}

void EngineSleepUntil(ULONGLONG deadline) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline)
        return;
    std::unique_lock lock(ClockWaitMutex());
    Sleeper me{deadline};
    activity.sleepers.push_back(&me);
    NoteActivity();
    const ULONGLONG seen = activity.jobChanges;
    WaitOnClock(lock, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, INFINITE - 1)),
                [&] { return me.expired || activity.ending || activity.jobChanges != seen; });
    activity.sleepers.remove(&me);
    NoteActivity();
}

void NoteEngineChange() {
    std::lock_guard lock(ClockWaitMutex());
    ++activity.jobChanges;
    NotifyClockWaiters();
}

void EndEngineSleeps() {
    std::lock_guard lock(ClockWaitMutex());
    activity.ending = true;
    NotifyClockWaiters();
}

bool WaitForEngine(const std::function<bool()>& idle, DWORD timeoutMs) {
    const bool virtualTime = IsVirtualClock();
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        ULONGLONG seen = 0;
        {
            std::lock_guard lock(ClockWaitMutex());
            seen = Changes();
        }
        const bool queuesIdle = idle();
        const ULONGLONG now = GetTickCount64();
        std::unique_lock lock(ClockWaitMutex());
        if (queuesIdle)
            return true;
        if (now >= deadline || activity.ending)
            return false;
        if (Changes() != seen)
            continue;
        const bool allAsleep = activity.running == static_cast<int>(activity.sleepers.size());
        if (virtualTime && allAsleep) {
            AdvanceToNextDeadline(
                lock, activity.running == 0 ? std::min(deadline, now + kPollMs) : deadline);
            continue;
        }
        const DWORD wait = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, kPollMs));
        WaitOnClock(lock, wait, [&] { return Changes() != seen; });
    }
}

}  // namespace platform::spooler
