// The modal loop that dialog boxes and message boxes share.
#pragma once

#include <functional>

#include <windows.h>

namespace platform::user {

// Disables the owner's top-level window, makes the dialog with `build` (given that window),
// shows it, lets the test hook answer it and runs its loop until EndDialog; answers EndDialog's
// value, or -1 when it could not be made.
INT_PTR RunModalDialog(HWND owner, const std::function<HWND(HWND root)>& build);

}  // namespace platform::user
