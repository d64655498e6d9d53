// Placing a window of another thread without waiting for it (SWP_ASYNCWINDOWPOS): the request
// waits with the window, and its own thread applies the requests in order as it reads its
// queue.
#pragma once

#include <windows.h>

namespace platform::user {

// The queue message that has a thread apply its window's request; no window procedure sees it.
UINT PostedPositionMessage();
BOOL PostPosition(DWORD threadId, const WINDOWPOS& pos);
void ApplyPostedPosition(HWND hwnd);

}  // namespace platform::user
