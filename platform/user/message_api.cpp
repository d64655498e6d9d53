// Sending, posting, taking and dispatching messages.
#include <map>
#include <mutex>

#include <platform_extensions.h>
#include <windows.h>

#include "base/clock.h"
#include "user/message_queue.h"
#include "user/message_retrieval.h"
#include "user/window.h"

using namespace platform::user;

namespace {

std::vector<HWND> BroadcastTargets() {
    std::lock_guard lock(WindowLock());
    return TopLevelWindows();
}

// A window of any thread, or the failure of a call to a handle that names none.
std::shared_ptr<Window> Receiver(HWND hwnd) {
    auto window = FindWindowObject(hwnd);
    if (window && window->threadId == 0)  // the desktop answers nothing
        return nullptr;
    return window;
}

}  // namespace

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND target : BroadcastTargets())
            SendMessageW(target, message, wParam, lParam);
        return 1;
    }
    const auto window = Receiver(hwnd);
    if (!window)
        return 0;
    if (window->threadId != GetCurrentThreadId()) {
        const auto answer = SendToThread(window->threadId, hwnd, message, wParam, lParam);
        return answer ? *answer : platform::Fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE);
    }
    WNDPROC proc;
    {
        std::lock_guard lock(WindowLock());
        proc = window->proc;
    }
    return CallWindowProcW(proc, hwnd, message, wParam, lParam);
}

BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto window = hwnd == HWND_BROADCAST ? nullptr : Receiver(hwnd);
    if (hwnd != HWND_BROADCAST && !window)
        return FALSE;
    if (window && window->threadId != GetCurrentThreadId())
        return PostMessageW(hwnd, message, wParam, lParam);
    SendMessageW(hwnd, message, wParam, lParam);
    return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND target : BroadcastTargets())
            PostMessageW(target, message, wParam, lParam);
        return TRUE;
    }
    if (!hwnd)
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    const auto window = Receiver(hwnd);
    if (!window)
        return FALSE;
    POINT cursor{};
    GetCursorPos(&cursor);
    if (!PostToThread(window->threadId, {hwnd, message, wParam, lParam, GetTickCount(), cursor}))
        return platform::Fail(ERROR_INVALID_WINDOW_HANDLE);
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (threadId == GetCurrentThreadId())
        CurrentQueue();
    POINT cursor{};
    GetCursorPos(&cursor);
    if (!PostToThread(threadId, {nullptr, message, wParam, lParam, GetTickCount(), cursor}))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg)
        return platform::Fail(ERROR_INVALID_PARAMETER, -1);
    if (hwnd && !FindWindowObject(hwnd))
        return -1;
    NextMessage(*msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
    return msg->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    if (hwnd && !FindWindowObject(hwnd))
        return FALSE;
    return NextMessage(*msg, hwnd, filterMin, filterMax, remove, false);
}

BOOL WaitMessage() {
    MSG msg;
    NextMessage(msg, nullptr, 0, 0, PM_NOREMOVE, true);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg)
        return platform::Fail<LRESULT>(ERROR_INVALID_PARAMETER);
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    const auto window = FindWindowObject(msg->hwnd);
    if (!window)
        return 0;
    if (window->threadId != GetCurrentThreadId())
        return platform::Fail<LRESULT>(ERROR_MESSAGE_SYNC_ONLY);
    const LRESULT result = SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A window procedure that did not paint is painted by the system's rules.
        RECT pending;
        if (GetUpdateRect(msg->hwnd, &pending, FALSE))
            ValidateRect(msg->hwnd, nullptr);
    }
    return result;
}

void PostQuitMessage(int exitCode) {
    ThreadQueue& queue = CurrentQueue();
    std::lock_guard lock(platform::ClockWaitMutex());
    queue.quitCode = exitCode;
    platform::NotifyClockWaiters();
}

UINT RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !*name)
        return platform::Fail<UINT>(ERROR_INVALID_PARAMETER);
    static std::mutex mutex;
    static std::map<std::u16string, UINT> messages;
    std::u16string key(name);
    for (char16_t& c : key)
        c = towupper(c);
    std::lock_guard lock(mutex);
    const auto [entry, added] = messages.try_emplace(key, 0xC000 + messages.size());
    return entry->second;
}

BOOL InSendMessage() {
    ThreadQueue& queue = CurrentQueue();
    std::lock_guard lock(platform::ClockWaitMutex());
    return queue.sendDepth > 0;
}

DWORD GetMessageTime() {
    return CurrentQueue().lastTime;
}

DWORD GetMessagePos() {
    const POINT at = CurrentQueue().lastPoint;
    return static_cast<DWORD>(MAKELONG(at.x, at.y));
}
