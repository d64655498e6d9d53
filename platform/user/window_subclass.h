// Subclassing a window from inside the window system: the controls that watch another window's
// messages (an up-down's buddy, a tooltip's tools) chain their procedure before the window's
// own, each with its data, and step out when the window goes.
#pragma once

#include <windows.h>

namespace platform::user {

using SubclassProc = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR data);

// Chains `proc` with `id` before the window's procedure; the same proc and id again replaces
// the data.
bool AddSubclass(HWND hwnd, SubclassProc proc, UINT_PTR id, DWORD_PTR data);
void RemoveSubclass(HWND hwnd, SubclassProc proc, UINT_PTR id);
// Passes a message on to the next procedure of the chain, from inside a SubclassProc.
LRESULT NextSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user
