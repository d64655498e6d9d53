#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "base/thread_mark.h"

namespace {

struct Handle {
    HANDLE value;
    explicit Handle(HANDLE h) : value(h) {}
    ~Handle() { CloseHandle(value); }
    operator HANDLE() const { return value; }
};

TEST(KernelObjects, EventsResetAsTheirKindSays) {
    struct Case {
        BOOL manualReset;
        BOOL initialState;
        DWORD firstWait;
        DWORD secondWait;
    };
    const Case cases[] = {
        {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},  // an auto-reset event lets one wait through
        {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},  // a manual-reset one stays signalled
        {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "manual " << c.manualReset << " initial " << c.initialState);
        Handle event(CreateEventW(nullptr, c.manualReset, c.initialState, nullptr));
        ASSERT_NE(event.value, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.firstWait);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.secondWait);
        ASSERT_TRUE(SetEvent(event));
        ASSERT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    }
}

TEST(KernelObjects, TimedWaitEndsWhenVirtualTimePassesItsLimit) {
    platform::UseVirtualClock(SYSTEMTIME{2026, 3, 0, 2, 9, 0, 0, 0});
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    std::atomic<bool> done = false;
    ULONGLONG started = 0;
    ULONGLONG ended = 0;
    DWORD result = 0;
    std::thread waiter([&] {
        started = GetTickCount64();
        result = WaitForSingleObject(event, 5000);
        ended = GetTickCount64();
        done = true;
    });
    while (!done) {
        platform::AdvanceClock(500);
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_EQ(result, WAIT_TIMEOUT);
    EXPECT_GE(ended - started, 5000u);  // not before its limit, however fast the clock runs
}

TEST(KernelObjects, SignalFromAnotherThreadEndsAWaitWithoutLimit) {
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    std::thread setter([&] { SetEvent(event); });
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    setter.join();
}

TEST(KernelObjects, WaitForAnyGivesTheIndexAndWaitForAllTakesNothingUntilAll) {
    Handle first(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Handle second(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    const HANDLE both[] = {first, second};
    SetEvent(second);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);

    SetEvent(first);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);  // left signalled by the failed wait
    SetEvent(first);
    SetEvent(second);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
}

DWORD WINAPI WaitThenAnswer(LPVOID parameter) {
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 42;
}

TEST(KernelObjects, ThreadHandleIsSignalledWhenTheThreadEnds) {
    Handle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    DWORD id = 0;
    Handle thread(CreateThread(nullptr, 0x4000, &WaitThenAnswer, go.value, 0, &id));
    ASSERT_NE(thread.value, nullptr);
    EXPECT_NE(id, 0u);
    ASSERT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_LOWEST);
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 42u);
}

DWORD WINAPI ReportOwnId(LPVOID parameter) {
    *static_cast<DWORD*>(parameter) = GetCurrentThreadId();
    return 0;
}

// A small stack size is the initial commit: the thread may still use the usual reservation.
DWORD WINAPI UseDeepStack(LPVOID) {
    volatile char deep[256 * 1024];
    deep[0] = 1;
    deep[sizeof(deep) - 1] = 2;
    return deep[0] + deep[sizeof(deep) - 1];
}

TEST(KernelObjects, ThreadIdAndStackSize) {
    DWORD inside = 0;
    DWORD id = 0;
    Handle reporter(CreateThread(nullptr, 0, &ReportOwnId, &inside, 0, &id));
    ASSERT_EQ(WaitForSingleObject(reporter, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(inside, id);

    Handle deep(CreateThread(nullptr, 0x4000, &UseDeepStack, nullptr, 0, nullptr));
    ASSERT_EQ(WaitForSingleObject(deep, INFINITE), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeThread(deep, &exitCode));
    EXPECT_EQ(exitCode, 3u);
}

TEST(KernelObjects, BadHandlesAndArgumentsAreRefused) {
    const HANDLE event = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetEvent(event));

    Handle go(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    Handle thread(CreateThread(nullptr, 0, &WaitThenAnswer, go.value, 0, nullptr));
    EXPECT_FALSE(SetEvent(thread));  // a thread is no event
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetThreadPriority(thread, 7));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WaitForMultipleObjects(0, nullptr, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"Named"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    WaitForSingleObject(thread, INFINITE);
}

}  // namespace

// A thread made by a marked thread carries its mark, and so do the threads it makes in turn;
// threads made elsewhere do not.
TEST(KernelObjects, ThreadsCarryTheMarkOfTheThreadThatMadeThem) {
    static const char mark = 0;
    struct Seen {
        const void* mark = &mark;  // overwritten with what the thread sees
    };
    const auto start = [](LPVOID parameter) -> DWORD {
        auto* seen = static_cast<Seen*>(parameter);
        seen->mark = platform::ThreadMark();
        return 0;
    };
    const auto startNested = [](LPVOID parameter) -> DWORD {
        auto* seen = static_cast<Seen*>(parameter);
        const HANDLE inner = CreateThread(
            nullptr, 0,
            [](LPVOID innerSeen) -> DWORD {
                static_cast<Seen*>(innerSeen)->mark = platform::ThreadMark();
                return 0;
            },
            seen, 0, nullptr);
        WaitForSingleObject(inner, INFINITE);
        CloseHandle(inner);
        return 0;
    };
    const auto run = [](LPTHREAD_START_ROUTINE routine, Seen& seen) {
        const HANDLE thread = CreateThread(nullptr, 0, routine, &seen, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    };
    Seen unmarked;
    run(start, unmarked);
    EXPECT_EQ(unmarked.mark, nullptr);
    {
        const platform::ScopedThreadMark marked(&mark);
        Seen direct;
        Seen nested;
        direct.mark = nested.mark = nullptr;
        run(start, direct);
        run(startNested, nested);
        EXPECT_EQ(direct.mark, &mark);
        EXPECT_EQ(nested.mark, &mark);
    }
    EXPECT_EQ(platform::ThreadMark(), nullptr);
}
