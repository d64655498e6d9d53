// Threads with a stack size and a priority, waitable until they end.
#include <link.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include <platform_extensions.h>
#include <windows.h>

#include "base/clock.h"
#include "base/thread_mark.h"
#include "base/waitable.h"

namespace {

// The reservation of a thread whose stack size is only an initial commit.
constexpr SIZE_T kDefaultStackReservation = 1024 * 1024;

class Thread final : public platform::Waitable {
public:
    Thread(LPTHREAD_START_ROUTINE start, LPVOID parameter)
        : start_(start), parameter_(parameter), mark_(platform::ThreadMark()) {}

    DWORD TryTake() override { return finished_ ? WAIT_OBJECT_0 : WAIT_TIMEOUT; }
    void GiveBack() override {}

    // Runs on the new thread; `self` keeps the object alive while the thread runs.
    static void* Run(void* self) {
        auto* owner = static_cast<std::shared_ptr<Thread>*>(self);
        const std::shared_ptr<Thread> thread = std::move(*owner);
        delete owner;
        {
            std::lock_guard lock(platform::ClockWaitMutex());
            thread->systemId_ = static_cast<pid_t>(syscall(SYS_gettid));
            thread->ApplyPriority();
        }
        platform::NotifyClockWaiters();
        const platform::ScopedThreadMark mark(thread->mark_);
        const DWORD exitCode = thread->start_(thread->parameter_);
        {
            std::lock_guard lock(platform::ClockWaitMutex());
            thread->finished_ = true;
            thread->exitCode_ = exitCode;
        }
        platform::NotifyClockWaiters();
        return nullptr;
    }

    // Under ClockWaitMutex().
    DWORD ExitCode() const { return finished_ ? exitCode_ : STILL_ACTIVE; }
    int Priority() const { return priority_; }
    pid_t SystemId() const { return systemId_; }
    void SetPriority(int priority) {
        priority_ = priority;
        ApplyPriority();
    }

private:
    // Lower priorities lower the thread's nice value; raising it again needs a privilege the
    // process may not have, so a refusal leaves the scheduler where it is.
    void ApplyPriority() const {
        if (systemId_ == 0)
            return;
        const int niceValue = std::clamp(-priority_ * 5, -20, 19);
        setpriority(PRIO_PROCESS, static_cast<id_t>(systemId_), niceValue);
    }

    const LPTHREAD_START_ROUTINE start_;
    const LPVOID parameter_;
    const void* const mark_;  // handed down from the creating thread
    // Guarded by ClockWaitMutex().
    bool finished_ = false;
    DWORD exitCode_ = 0;
    int priority_ = THREAD_PRIORITY_NORMAL;
    pid_t systemId_ = 0;
};

bool IsThreadPriority(int priority) {
    constexpr std::array kPriorities{THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                                     THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                     THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                     THREAD_PRIORITY_TIME_CRITICAL};
    return std::find(kPriorities.begin(), kPriorities.end(), priority) != kPriorities.end();
}

// The thread-local storage of the loaded modules, which the system places on every thread's
// stack (a sanitizer's runtime brings most of a megabyte of it).
SIZE_T ThreadLocalStorageSize() {
    SIZE_T total = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* module, size_t, void* sum) {
            for (int i = 0; i < module->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = module->dlpi_phdr[i];
                if (segment.p_type == PT_TLS)
                    *static_cast<SIZE_T*>(sum) += segment.p_memsz + segment.p_align;
            }
            return 0;
        },
        &total);
    return total;
}

// The stack to ask the system for: the reservation, all of it for the thread's code.
SIZE_T StackReservation(SIZE_T stackSize, DWORD flags) {
    const auto page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
    const SIZE_T wanted = (flags & STACK_SIZE_PARAM_IS_A_RESERVATION) != 0
                              ? stackSize
                              : std::max(stackSize, kDefaultStackReservation);
    const SIZE_T atLeast = std::max<SIZE_T>(wanted, PTHREAD_STACK_MIN) + ThreadLocalStorageSize();
    return (atLeast + page - 1) / page * page;
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) try {
    if (startAddress == nullptr || (creationFlags & ~STACK_SIZE_PARAM_IS_A_RESERVATION) != 0)
        return platform::Fail<HANDLE>(ERROR_INVALID_PARAMETER);
    auto thread = std::make_shared<Thread>(startAddress, parameter);
    const HANDLE handle = platform::Waitables().Add(thread);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, StackReservation(stackSize, creationFlags));
    auto* owner = new std::shared_ptr<Thread>(thread);
    pthread_t system;
    const int failed = pthread_create(&system, &attributes, &Thread::Run, owner);
    pthread_attr_destroy(&attributes);
    if (failed != 0) {
        delete owner;
        platform::Waitables().Remove(handle);
        return platform::Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY);
    }
    if (threadId != nullptr) {
        // The system's id is known once the thread runs; wait the short moment for it.
        std::unique_lock lock(platform::ClockWaitMutex());
        platform::WaitOnClock(lock, INFINITE, [&] { return thread->SystemId() != 0; });
        *threadId = static_cast<DWORD>(thread->SystemId());
    }
    return handle;
}
EXPORT_GUARD(nullptr)

BOOL SetThreadPriority(HANDLE handle, int priority) try {
    if (!IsThreadPriority(priority))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const auto thread = platform::FindWaitable<Thread>(handle);
    if (!thread)
        return FALSE;
    std::lock_guard lock(platform::ClockWaitMutex());
    thread->SetPriority(priority);
    return TRUE;
}
EXPORT_GUARD(FALSE)

int GetThreadPriority(HANDLE handle) try {
    const auto thread = platform::FindWaitable<Thread>(handle);
    if (!thread)
        return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard lock(platform::ClockWaitMutex());
    return thread->Priority();
}
EXPORT_GUARD(THREAD_PRIORITY_ERROR_RETURN)

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) try {
    if (exitCode == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const auto thread = platform::FindWaitable<Thread>(handle);
    if (!thread)
        return FALSE;
    std::lock_guard lock(platform::ClockWaitMutex());
    *exitCode = thread->ExitCode();
    return TRUE;
}
EXPORT_GUARD(FALSE)
