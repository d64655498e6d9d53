// A mark that a thread hands down to every thread it creates with CreateThread, so that the
// layer knows whose code a thread runs: the spooler marks the threads on which it calls a
// language monitor, and so also the threads that monitor starts.
#pragma once

namespace platform {

// The calling thread's mark; null when it has none.
const void* ThreadMark();

// Marks the calling thread for its lifetime, then gives it back its former mark.
class ScopedThreadMark {
public:
    explicit ScopedThreadMark(const void* mark);
    ~ScopedThreadMark();
    ScopedThreadMark(const ScopedThreadMark&) = delete;
    ScopedThreadMark& operator=(const ScopedThreadMark&) = delete;

private:
    const void* former_;
};

}  // namespace platform
