#include "user/posted_position.h"

#include <optional>

#include "user/message_queue.h"
#include "user/window.h"

namespace platform::user {

UINT PostedPositionMessage() {
    static const UINT message = RegisterWindowMessageW(u"PlatformPostedWindowPosition");
    return message;
}

BOOL PostPosition(DWORD threadId, const WINDOWPOS& pos) {
    const auto window = FindWindowObject(pos.hwnd);
    if (!window)
        return FALSE;
    {
        std::lock_guard lock(WindowLock());
        window->postedPositions.push_back(pos);
    }
    PostToThread(threadId, {pos.hwnd, PostedPositionMessage(), 0, 0, GetTickCount(), {}});
    return TRUE;
}

void ApplyPostedPosition(HWND hwnd) {
    const auto window = PeekWindowObject(hwnd);
    if (!window)
        return;
    std::optional<WINDOWPOS> pos;
    {
        std::lock_guard lock(WindowLock());
        if (!window->postedPositions.empty()) {
            pos = window->postedPositions.front();
            window->postedPositions.pop_front();
        }
    }
    if (pos)
        SetWindowPos(hwnd, pos->hwndInsertAfter, pos->x, pos->y, pos->cx, pos->cy, pos->flags);
}

}  // namespace platform::user
