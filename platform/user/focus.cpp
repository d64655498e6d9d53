// Focus, activation, foreground and capture.
#include <platform_extensions.h>
#include <windows.h>

#include "base/clock.h"
#include "user/input_state.h"
#include "user/window.h"

using namespace platform::user;

namespace {

HWND foreground = nullptr;  // guarded by the clock's mutex, like the queues

HWND ExchangeField(HWND ThreadQueue::*field, HWND value) {
    ThreadQueue& queue = CurrentQueue();
    std::lock_guard lock(platform::ClockWaitMutex());
    const HWND previous = queue.*field;
    queue.*field = value;
    return previous;
}

HWND ReadField(HWND ThreadQueue::*field) {
    ThreadQueue& queue = CurrentQueue();
    std::lock_guard lock(platform::ClockWaitMutex());
    return queue.*field;
}

bool OwnedByThisThread(const std::shared_ptr<Window>& window) {
    return window->threadId == GetCurrentThreadId();
}

}  // namespace

HWND SetFocus(HWND hwnd) {
    if (hwnd) {
        const auto window = FindWindowObject(hwnd);
        if (!window)
            return nullptr;
        if (!OwnedByThisThread(window))
            return platform::Fail<HWND>(ERROR_ACCESS_DENIED);
        const HWND root = GetAncestor(hwnd, GA_ROOT);
        if (GetActiveWindow() != root)
            SetActiveWindow(root);
    }
    const HWND previous = ReadField(&ThreadQueue::focus);
    if (previous == hwnd)
        return previous;
    if (previous && IsWindow(previous))
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    ExchangeField(&ThreadQueue::focus, hwnd && IsWindow(hwnd) ? hwnd : nullptr);
    if (hwnd && IsWindow(hwnd))
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    return ReadField(&ThreadQueue::focus);
}

HWND SetActiveWindow(HWND hwnd) {
    if (hwnd) {
        const auto window = FindWindowObject(hwnd);
        if (!window)
            return nullptr;
        if (!OwnedByThisThread(window))
            return platform::Fail<HWND>(ERROR_ACCESS_DENIED);
        hwnd = GetAncestor(hwnd, GA_ROOT);
    }
    const HWND previous = ReadField(&ThreadQueue::active);
    if (previous == hwnd)
        return previous;
    if (previous && IsWindow(previous)) {
        SendMessageW(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                     reinterpret_cast<LPARAM>(hwnd));
    }
    ExchangeField(&ThreadQueue::active, hwnd);
    {
        std::lock_guard lock(platform::ClockWaitMutex());
        if (hwnd || foreground == previous)
            foreground = hwnd;
    }
    if (hwnd) {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd)),
                     reinterpret_cast<LPARAM>(previous));
    } else {
        SetFocus(nullptr);
    }
    return previous;
}

HWND GetActiveWindow() {
    return ReadField(&ThreadQueue::active);
}

BOOL SetForegroundWindow(HWND hwnd) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return FALSE;
    if (OwnedByThisThread(window)) {
        SetActiveWindow(hwnd);
    } else {
        const HWND root = GetAncestor(hwnd, GA_ROOT);
        std::lock_guard lock(platform::ClockWaitMutex());
        foreground = root;
    }
    return TRUE;
}

HWND GetForegroundWindow() {
    std::lock_guard lock(platform::ClockWaitMutex());
    return foreground;
}

HWND SetCapture(HWND hwnd) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return nullptr;
    const HWND previous = ExchangeField(&ThreadQueue::capture, hwnd);
    if (previous && previous != hwnd && IsWindow(previous))
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

HWND GetCapture() {
    return ReadField(&ThreadQueue::capture);
}

BOOL ReleaseCapture() {
    const HWND previous = ExchangeField(&ThreadQueue::capture, nullptr);
    if (previous && IsWindow(previous))
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

namespace platform::user {

void ActivateNextWindow(HWND leaving) {
    std::vector<HWND> candidates;
    {
        std::lock_guard lock(WindowLock());
        candidates = TopLevelWindows();
    }
    const HWND owner = GetWindow(leaving, GW_OWNER);
    if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner)) {
        SetActiveWindow(owner);
        return;
    }
    for (HWND hwnd : candidates) {
        const auto window = PeekWindowObject(hwnd);
        if (hwnd != leaving && window && window->threadId == GetCurrentThreadId() &&
            IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && !window->destroying) {
            SetActiveWindow(hwnd);
            return;
        }
    }
    SetActiveWindow(nullptr);
}

}  // namespace platform::user
