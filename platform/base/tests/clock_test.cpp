#include "base/clock.h"

#include <thread>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

namespace {

SYSTEMTIME Day(WORD year, WORD month, WORD day, WORD hour) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    return time;
}

TEST(Clock, VirtualSleepMovesTicksAndLocalTime) {
    platform::UseVirtualClock(Day(2026, 12, 31, 23));
    const ULONGLONG start = GetTickCount64();
    Sleep(3600 * 1000 + 1500);
    EXPECT_EQ(GetTickCount64() - start, 3601500u);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2027);
    EXPECT_EQ(now.wMonth, 1);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wHour, 0);
    EXPECT_EQ(now.wSecond, 1);
    EXPECT_EQ(now.wMilliseconds, 500);
}

TEST(Clock, TimedWaitEndsWhenVirtualTimePassesItsDeadline) {
    platform::UseVirtualClock(Day(2026, 1, 1, 8));
    bool signalled = false;
    // The wait's deadline is taken under the lock before the sleeper can move the clock.
    std::unique_lock lock(platform::ClockWaitMutex());
    std::thread sleeper([] {
        for (int i = 0; i < 10; ++i)
            Sleep(1000);
    });
    EXPECT_FALSE(platform::WaitOnClock(lock, 5000, [&] { return signalled; }));
    lock.unlock();
    sleeper.join();
    EXPECT_GE(GetTickCount64(), 5000u);
}

TEST(Clock, TimedWaitSeesTheSignal) {
    bool signalled = false;
    std::thread waker([&] {
        std::lock_guard lock(platform::ClockWaitMutex());
        signalled = true;
        platform::NotifyClockWaiters();
    });
    std::unique_lock lock(platform::ClockWaitMutex());
    EXPECT_TRUE(platform::WaitOnClock(lock, INFINITE, [&] { return signalled; }));
    lock.unlock();
    waker.join();
}

}  // namespace
