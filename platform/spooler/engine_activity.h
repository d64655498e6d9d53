// What the spooler engine is doing in this process (despooling, driver events), so that
// callers can wait until it is done. Long waits of the engine go through the layer's clock;
// under virtual time, a caller waiting for the engine moves the clock on to the next deadline
// whenever all engine work sleeps, so time-outs of minutes pass at once and in order.
#pragma once

#include <functional>

#include <windows.h>

namespace platform::spooler {

// One piece of engine work, counted from construction to destruction. It moves with the
// thread that does the work; a forked child counts none of its parent's work.
class EngineWork {
public:
    EngineWork();
    ~EngineWork();
    EngineWork(EngineWork&& other) noexcept : counted_(other.counted_), owner_(other.owner_) {
        other.counted_ = false;
    }
    EngineWork(const EngineWork&) = delete;
    EngineWork& operator=(const EngineWork&) = delete;
    EngineWork& operator=(EngineWork&&) = delete;

private:
    bool counted_ = true;
    int owner_;  // the process id
};

// Engine threads sleep here until the tick count reaches `deadline` or a job changes.
void EngineSleepUntil(ULONGLONG deadline);
// Wakes sleeping engine threads and waiters: a job or the engine's state changed.
void NoteEngineChange();
// Ends every engine sleep, now and later: the process is ending.
void EndEngineSleeps();
// Waits until `idle` holds (it tells whether the engine's work that matters to the caller is
// done), at most `timeoutMs` on the clock; `idle` is called without locks. False on time-out,
// or once the engine ends.
bool WaitForEngine(const std::function<bool()>& idle, DWORD timeoutMs);

}  // namespace platform::spooler
