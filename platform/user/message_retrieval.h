// Taking the next message of the calling thread's queue, in the system's order: messages sent
// from other threads are answered first, then posted and input messages, the quit request,
// paint messages and timers.
#pragma once

#include <windows.h>

namespace platform::user {

// True with the message; with `wait` false, false when none is there.
bool NextMessage(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove, bool wait);

}  // namespace platform::user
