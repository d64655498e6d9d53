/*
 * Tests the message queue of the platform's user layer: timers, the order of posted messages and
 * WM_QUIT, sends across threads, window filters on PeekMessageW, broadcasts, asynchronous
 * SetWindowPos and registered message names. Timer tests pass a fixed start time to
 * platform::UseVirtualClock, and their expectations rely on Sleep and platform::AdvanceClock
 * moving that clock to exact millisecond counts. Most tests make windows with RegisterRecorder and
 * MakeRecorder. They then check what arrived, either by draining the queue with PeekMessageW or by
 * reading the entries of Journal().
 */
#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "window_test_support.h"

using namespace user_tests;
using ::testing::ElementsAre;

namespace {

// Only year, month, day and hour are set; value-initialization leaves every other field zero, so
// the virtual clock starts exactly on the hour.
SYSTEMTIME Start() {
    SYSTEMTIME start{};
    start.wYear = 2024;
    start.wMonth = 3;
    start.wDay = 1;
    start.wHour = 9;
    return start;
}

// Removes only WM_TIMER messages for hwnd and returns their timer IDs (wParam) in arrival order;
// other messages stay queued, and an empty result means no timer was due.
std::vector<UINT> TimerTicks(HWND hwnd) {
    std::vector<UINT> ticks;
    MSG msg;
    while (PeekMessageW(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE))
        ticks.push_back(static_cast<UINT>(msg.wParam));
    return ticks;
}

TEST(MessageQueue, TimersFireOnVirtualTime) {
    platform::UseVirtualClock(Start());
    RegisterRecorder();
    const HWND hwnd = MakeRecorder(WS_POPUP, 0, 0, 10, 10);
    // With a non-null window, SetTimer returns the ID it was given, so 2 comes back.
    ASSERT_EQ(SetTimer(hwnd, 2, 400, nullptr), 2u);
    // At 399 ms the 400 ms interval has not elapsed, so nothing may be queued yet; the following 1
    // ms reaches 400 exactly.
    Sleep(399);
    EXPECT_TRUE(TimerTicks(hwnd).empty());
    Sleep(1);
    EXPECT_THAT(TimerTicks(hwnd), ElementsAre(2u));
    // A timer that was due several times while nobody looked gives one message.
    Sleep(1300);
    // Between 400 and 1700 ms the timer came due at 800, 1200 and 1600, and the check requires
    // those three to collapse into a single WM_TIMER.
    EXPECT_THAT(TimerTicks(hwnd), ElementsAre(2u));
    KillTimer(hwnd, 2);
    // A further second after KillTimer must not produce a tick, so the timer is gone and not just
    // paused.
    Sleep(1000);
    EXPECT_TRUE(TimerTicks(hwnd).empty());
}

TEST(MessageQueue, GetMessageWaitsForATimerOnTheClock) {
    platform::UseVirtualClock(Start());
    RegisterRecorder();
    const HWND hwnd = MakeRecorder(WS_POPUP, 0, 0, 10, 10);
    SetTimer(hwnd, 5, 1000, nullptr);
    std::atomic<bool> done{false};
    // The helper thread advances the virtual clock in 100 ms steps until GetMessageW returns.
    // Without it the 1000 ms timer never comes due and GetMessageW blocks forever; done is atomic
    // because both threads touch it.
    std::thread clock([&] {
        while (!done) {
            platform::AdvanceClock(100);
            std::this_thread::yield();
        }
    });
    MSG msg{};
    // With no filters GetMessageW blocks, and it must wake when the clock passes the timer's due
    // time, not only when something is posted.
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    done = true;
    clock.join();
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 5u);
    // The clock thread can take several more steps before it sees done, so only a lower bound is
    // checked.
    EXPECT_GE(GetTickCount(), 1000u);
}

TEST(MessageQueue, PostedMessagesComeInOrderAndQuitComesAfterThem) {
    RegisterRecorder();
    const HWND hwnd = MakeRecorder(WS_POPUP, 0, 0, 10, 10);
    PostMessageW(hwnd, WM_USER + 1, 0, 0);
    // The quit request sits between two posts, yet both WM_USER messages come out first: WM_QUIT
    // is delivered only when no posted message is left.
    PostQuitMessage(3);
    PostMessageW(hwnd, WM_USER + 2, 0, 0);
    std::vector<UINT> order;
    MSG msg;
    // The loop ends when GetMessageW returns 0 for WM_QUIT, which leaves that message in msg for
    // the checks below, with the exit code 3 in wParam.
    while (GetMessageW(&msg, nullptr, 0, 0))
        order.push_back(msg.message);
    EXPECT_THAT(order, ElementsAre(WM_USER + 1, WM_USER + 2));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

// A window on a worker thread that asks the sender's window a question while it answers.
TEST(MessageQueue, ACrossThreadSendIsAnsweredWhileTheReceiverSendsBack) {
    // Static so that the captureless lambda below, which converts to a plain window procedure, can
    // reach it.
    static HWND asker = nullptr;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Both windows use this procedure. Trace: the main thread sends WM_USER+1 with 4 to worker;
    // worker sends WM_USER+2 with 4 to asker, which the main thread answers with 40 while still
    // blocked in its own send; worker returns 40 + 1 = 41.
    windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_USER + 1)
            return SendMessageW(asker, WM_USER + 2, wParam, 0) + 1;
        if (message == WM_USER + 2)
            return static_cast<LRESULT>(wParam) * 10;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    };
    windowClass.lpszClassName = u"Echo";
    ASSERT_TRUE(RegisterClassExW(&windowClass));
    asker = CreateWindowExW(0, u"Echo", u"asker", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                            nullptr);
    std::atomic<HWND> worker{nullptr};
    std::thread thread([&] {
        // The HWND_MESSAGE parent makes a message-only window, created on the worker thread so
        // that thread handles what is sent to it.
        const HWND hwnd = CreateWindowExW(0, u"Echo", u"worker", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                          nullptr, nullptr, nullptr);
        worker = hwnd;
        MSG msg;
        // The worker's loop is what lets sends from the main thread run there; it ends on the
        // WM_QUIT posted below, and the window is then destroyed on its own thread.
        while (GetMessageW(&msg, nullptr, 0, 0))
            DispatchMessageW(&msg);
        DestroyWindow(hwnd);
    });
    // Spin until the worker has published its window, since a send before that would target a null
    // handle.
    while (!worker)
        std::this_thread::yield();
    EXPECT_EQ(SendMessageW(worker, WM_USER + 1, 4, 0), 41);
    // Passing HWND_MESSAGE as the parent makes FindWindowExW search the message-only windows.
    EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, u"Echo", u"worker"), worker.load());
    EXPECT_EQ(FindWindowW(u"Echo", u"worker"), nullptr);  // message-only windows are not listed
    // WM_QUIT is posted to the worker's thread, not its window, so it reaches GetMessageW as a
    // thread message.
    PostThreadMessageW(GetWindowThreadProcessId(worker, nullptr), WM_QUIT, 0, 0);
    thread.join();
    // After the join the window is destroyed, so the send fails, returns 0 and sets
    // ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(SendMessageW(worker, WM_USER + 1, 4, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// A window filter takes the messages of the window and its children; the others wait.
TEST(MessageQueue, AWindowFilterTakesTheMessagesOfTheWindowAndItsChildren) {
    RegisterRecorder();
    const HWND parent = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const HWND child = MakeRecorder(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    const HWND other = MakeRecorder(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    UpdateWindow(parent);
    PostMessageW(other, WM_USER + 1, 0, 0);
    PostMessageW(child, WM_USER + 2, 0, 0);
    // A thread message has no window, so only a null filter can take it.
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 3, 0, 0);
    PostMessageW(parent, WM_USER + 4, 0, 0);
    // The WM_USER to WM_USER+10 range keeps paint and other system messages out of the lists that
    // are compared.
    const auto take = [](HWND filter) {
        std::vector<UINT> taken;
        MSG msg;
        while (PeekMessageW(&msg, filter, WM_USER, WM_USER + 10, PM_REMOVE))
            taken.push_back(msg.message);
        return taken;
    };
    // The parent filter takes the child's message too, in posting order; the messages for other
    // and for the thread stay queued.
    EXPECT_THAT(take(parent), ElementsAre(WM_USER + 2, WM_USER + 4));
    // The null filter then collects what is left, again in posting order.
    EXPECT_THAT(take(nullptr), ElementsAre(WM_USER + 1, WM_USER + 3));
}

TEST(MessageQueue, ABroadcastReachesTopLevelWindowsWithItsPointer) {
    RegisterRecorder();
    const HWND first = MakeRecorder(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10);
    const HWND second = MakeRecorder(WS_POPUP, 0, 0, 10, 10);
    const HWND child = MakeRecorder(WS_CHILD, 0, 0, 5, 5, first);
    // Static storage gives the string one fixed address, which the journal's lParam must match.
    static const char16_t device[] = u"Card Printer";
    // Cleared so that only entries caused by the broadcast are counted.
    Journal().clear();
    SendMessageW(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(device));
    std::vector<HWND> reached;
    for (const Received& r : Journal()) {
        // Matching the pointer, not only the message, shows lParam reached each window unchanged.
        if (r.message == WM_DEVMODECHANGE && reinterpret_cast<LPCWSTR>(r.lParam) == device)
            reached.push_back(r.hwnd);
    }
    EXPECT_THAT(reached, ::testing::UnorderedElementsAre(first, second));
    // HWND_BROADCAST reaches top-level windows only; child is left out even though its parent gets
    // the message.
    EXPECT_THAT(reached, ::testing::Not(::testing::Contains(child)));
}

// Placing another thread's window with SWP_ASYNCWINDOWPOS returns at once; the window's own
// thread applies the requests in order, with their messages, when it reads its queue.
TEST(MessageQueue, AnAsyncPositionFromAnotherThreadIsAppliedByTheWindowsThread) {
    RegisterRecorder();
    const HWND hwnd = MakeRecorder(WS_POPUP | WS_VISIBLE, 10, 20, 200, 100);
    Journal().clear();
    // The thread queues two moves and is joined before any check, so SetWindowPos must have
    // returned TRUE without waiting for the window's thread.
    std::thread([hwnd] {
        for (const POINT to : {POINT{50, 60}, POINT{70, 80}}) {
            EXPECT_TRUE(
                SetWindowPos(hwnd, nullptr, to.x, to.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS));
        }
    }).join();
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // Until the owning thread reads its queue the window stays at its old position, and its
    // procedure has seen nothing.
    EXPECT_EQ(rect.left, 10);
    EXPECT_TRUE(MessagesOf(hwnd).empty());

    MSG msg;
    // Dispatching everything queued applies both requests in order, ending at (70, 80).
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 70);
    EXPECT_EQ(rect.top, 80);
    std::vector<POINT> moves;
    for (const Received& received : Journal()) {
        // Messages at or above 0xC000, the range of registered messages, count as internal here
        // and must never reach the procedure.
        EXPECT_LT(received.message, 0xC000u) << "an internal message reached the procedure";
        if (received.message == WM_MOVE)
            moves.push_back({GET_X_LPARAM(received.lParam), GET_Y_LPARAM(received.lParam)});
    }
    // One WM_MOVE per request, the first at x 50 and the last at y 80, shows the requests were
    // applied in order and not merged.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].x, 50);
    EXPECT_EQ(moves[1].y, 80);
}

TEST(MessageQueue, RegisteredMessagesAreSharedByNameIgnoringCase) {
    // RegisterWindowMessageW returns IDs at or above 0xC000; names that differ only in case share
    // one ID, and a different name gets another.
    const UINT first = RegisterWindowMessageW(u"AFX_WM_ON_CLOSEPOPUPWINDOW");
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageW(u"afx_wm_on_closepopupwindow"), first);
    EXPECT_NE(RegisterWindowMessageW(u"another"), first);
}

}  // namespace
