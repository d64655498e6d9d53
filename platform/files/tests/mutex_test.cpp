#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "child_process.h"
#include "other_user.h"
#include "temp_root.h"

namespace {

constexpr const char16_t* kGlobalName = u"Global\\{5A1D0C2E-1111-4A2B-9C3D-00AA00BB00CC}";

// A pipe for one-byte messages between a test and its child.
class Pipe {
public:
    Pipe() { EXPECT_EQ(pipe(ends_), 0); }
    ~Pipe() {
        close(ends_[0]);
        close(ends_[1]);
    }
    void Send() const { EXPECT_EQ(write(ends_[1], "!", 1), 1); }
    bool Receive() const {
        char byte = 0;
        return read(ends_[0], &byte, 1) == 1;
    }

private:
    int ends_[2] = {-1, -1};
};

DWORD WaitOnOtherThread(HANDLE object, DWORD milliseconds) {
    DWORD result = WAIT_FAILED;
    std::thread([&] { result = WaitForSingleObject(object, milliseconds); }).join();
    return result;
}

TEST(Mutexes, OwnerMayTakeAgainAndOnlyTheOwnerReleases) {
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // twice held now
    EXPECT_EQ(WaitOnOtherThread(mutex, 0), WAIT_TIMEOUT);
    DWORD otherRelease = TRUE;
    DWORD otherError = 0;
    std::thread([&] {
        otherRelease = ReleaseMutex(mutex);
        otherError = GetLastError();
    }).join();
    EXPECT_FALSE(otherRelease);
    EXPECT_EQ(otherError, static_cast<DWORD>(ERROR_NOT_OWNER));

    ASSERT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitOnOtherThread(mutex, 0), WAIT_TIMEOUT);  // still held once
    ASSERT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitOnOtherThread(mutex, 0), WAIT_OBJECT_0);  // that thread ends holding it
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(CloseHandle(mutex));
}

TEST(Mutexes, NameGivesTheSameMutexUntilTheLastHandleCloses) {
    const HANDLE first = CreateMutexW(nullptr, TRUE, kGlobalName);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    const HANDLE second = CreateMutexW(nullptr, FALSE, kGlobalName);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    const HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, kGlobalName);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(WaitOnOtherThread(opened, 0), WAIT_TIMEOUT);  // the first handle's owner holds it
    ASSERT_TRUE(ReleaseMutex(second));
    EXPECT_EQ(WaitOnOtherThread(opened, 0), WAIT_OBJECT_0);

    for (const HANDLE handle : {first, second, opened})
        CloseHandle(handle);
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, kGlobalName), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Mutexes, NamesAreSeparateAndCaseSensitive) {
    struct Case {
        const char16_t* created;
        const char16_t* opened;
        bool found;
    };
    const Case cases[] = {
        {u"Global\\Lock", u"Global\\Lock", true}, {u"Global\\Lock", u"Global\\lock", false},
        {u"Global\\Lock", u"Lock", false},        {u"Local\\Lock", u"Lock", true},
        {u"Global\\a/../b", u"Global\\b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.created) + " / " + platform::Utf16ToUtf8(c.opened));
        const HANDLE made = CreateMutexW(nullptr, FALSE, c.created);
        ASSERT_NE(made, nullptr);
        const HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, c.opened);
        EXPECT_EQ(opened != nullptr, c.found);
        if (opened != nullptr)
            CloseHandle(opened);
        CloseHandle(made);
    }
}

TEST(Mutexes, OtherProcessSeesTheMutexAndItsCrashAbandonsIt) {
    platform::UseVirtualClock(SYSTEMTIME{2026, 5, 0, 4, 10, 0, 0, 0});
    Pipe held;
    Pipe end;
    const pid_t child = testing_support::StartChild([&] {
        if (CreateMutexW(nullptr, TRUE, kGlobalName) == nullptr)
            return 1;
        held.Send();
        end.Receive();
        _exit(0);  // ends without releasing it
    });
    ASSERT_TRUE(held.Receive());
    const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kGlobalName);
    ASSERT_NE(mutex, nullptr);

    std::atomic<bool> done = false;
    DWORD timed = WAIT_FAILED;
    std::thread waiter([&] {
        timed = WaitForSingleObject(mutex, 3000);
        done = true;
    });
    while (!done) {
        platform::AdvanceClock(250);
        std::this_thread::yield();
    }
    waiter.join();
    EXPECT_EQ(timed, WAIT_TIMEOUT);

    end.Send();
    EXPECT_EQ(testing_support::ExitCodeOf(child), 0);
    EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST(Mutexes, EndedProcessTakesItsOnlyHandleAlong) {
    const pid_t child = testing_support::StartChild(
        [] { return CreateMutexW(nullptr, FALSE, kGlobalName) != nullptr ? 0 : 1; });
    ASSERT_EQ(testing_support::ExitCodeOf(child), 0);
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, kGlobalName), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Mutexes, OtherUserOpensGlobalNamesOnly) {
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    // The other user reaches the root's folders; what it may open is the mutexes' own rule.
    ASSERT_EQ(chmod(testing_support::TestRoot().c_str(), 0711), 0);
    const HANDLE global = CreateMutexW(nullptr, FALSE, kGlobalName);
    const HANDLE mine = CreateMutexW(nullptr, FALSE, u"Mine");
    ASSERT_NE(global, nullptr);
    ASSERT_NE(mine, nullptr);
    const int answer = testing_support::RunAsOtherUser([] {
        const HANDLE shared = OpenMutexW(SYNCHRONIZE, FALSE, kGlobalName);
        if (shared == nullptr || WaitForSingleObject(shared, 0) != WAIT_OBJECT_0 ||
            !ReleaseMutex(shared))
            return 1;
        return OpenMutexW(SYNCHRONIZE, FALSE, u"Mine") == nullptr ? 0 : 2;
    });
    EXPECT_EQ(answer, 0);
    CloseHandle(global);
    CloseHandle(mine);
}

}  // namespace
