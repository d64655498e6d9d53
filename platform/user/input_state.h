// Input of the window system: focus, activation and capture, the keyboard state of each thread,
// and the mouse and keys that a test driver or a desktop front feeds in.
#pragma once

#include <platform_test_controls.h>
#include <windows.h>

#include "user/message_queue.h"

namespace platform::user {

// Updates the thread's key state from a key or mouse message it takes from its queue.
void NoteInputMessage(ThreadQueue& queue, const MSG& msg);
// Activates another top-level window of the thread when `leaving` stops being active.
void ActivateNextWindow(HWND leaving);
// The window under a screen point that would take the mouse: visible, and enabled unless
// `anyState`; the deepest child that holds the point.
HWND WindowAtScreenPoint(POINT point, bool anyState);

// FeedMouse and FeedKey (platform_test_controls.h) send the mouse's messages to the window
// under the point or the capture window, and the keys to the focus window of the foreground
// window's thread.

}  // namespace platform::user
