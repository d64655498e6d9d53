// The keyboard: key state per thread, key messages to the focus window, and characters made
// from key presses by TranslateMessage.
#include <array>

#include <platform_extensions.h>
#include <windows.h>

#include "base/clock.h"
#include "user/input_state.h"
#include "user/window.h"

using namespace platform::user;

namespace {

// A key message carries the character it types in the high word of lParam (the position of
// the scan code), so that TranslateMessage needs no keyboard layout.
constexpr UINT kPacketKey = 0xE7;  // VK_PACKET

thread_local std::array<BYTE, 256> keyState{};

void SetKey(UINT key, bool down) {
    keyState[key & 0xFF] = down ? 0x80 : 0;
}

HWND KeyboardTarget() {
    const HWND foreground = GetForegroundWindow();
    const auto window = PeekWindowObject(foreground);
    const auto queue = window ? QueueOf(window->threadId) : nullptr;
    if (!queue)
        return nullptr;
    std::lock_guard lock(platform::ClockWaitMutex());
    return queue->focus ? queue->focus : queue->active;
}

}  // namespace

namespace platform::user {

void NoteInputMessage(ThreadQueue&, const MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            SetKey(static_cast<UINT>(msg.wParam), true);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            SetKey(static_cast<UINT>(msg.wParam), false);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetKey(VK_LBUTTON, true);
            break;
        case WM_LBUTTONUP:
            SetKey(VK_LBUTTON, false);
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            SetKey(VK_RBUTTON, true);
            break;
        case WM_RBUTTONUP:
            SetKey(VK_RBUTTON, false);
            break;
        default:
            break;
    }
}

void FeedKey(UINT virtualKey, WCHAR character, bool down) {
    const HWND target = KeyboardTarget();
    if (!target)
        return;
    const LPARAM lParam = (static_cast<LPARAM>(character) << 16) | 1 | (down ? 0 : (3L << 30));
    PostMessageW(target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey ? virtualKey : kPacketKey,
                 lParam);
}

}  // namespace platform::user

SHORT GetKeyState(int virtualKey) {
    return static_cast<SHORT>(keyState[virtualKey & 0xFF] & 0x80 ? 0x8000 : 0);
}

SHORT GetAsyncKeyState(int virtualKey) {
    return GetKeyState(virtualKey);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const WCHAR character = static_cast<WCHAR>(HIWORD(msg->lParam));
    if (!character)
        return FALSE;
    POINT cursor{};
    GetCursorPos(&cursor);
    const UINT message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    PostToThread(GetCurrentThreadId(),
                 {msg->hwnd, message, character, msg->lParam, GetTickCount(), cursor}, true);
    return TRUE;
}
