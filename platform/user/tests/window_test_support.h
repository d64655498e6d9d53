// Helpers of the window system's tests: a window class whose procedure records what it gets,
// and reading a window's pixels.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace user_tests {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages every recording window got, in order.
std::vector<Received>& Journal();
// The messages of `hwnd` in the journal, in order.
std::vector<UINT> MessagesOf(HWND hwnd);
// Registers "Recorder" (DefWindowProcW behind the journal) with this background brush.
void RegisterRecorder(HBRUSH background = nullptr, UINT style = 0);
HWND MakeRecorder(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
                  int id = 0);
// Dispatches every message waiting for the thread.
void Pump();
// The colour of a pixel of a window's client area.
COLORREF PixelAt(HWND hwnd, int x, int y);

}  // namespace user_tests
