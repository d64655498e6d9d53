// Helpers of the window system's tests: a window class whose procedure records what it gets,
// and reading a window's pixels.
#pragma once

#include <ostream>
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
// Registers a class of a test's own procedure, painted with the button face.
void RegisterParentClass(LPCWSTR name, WNDPROC proc);
HWND MakeRecorder(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
                  int id = 0);

// The WM_COMMAND notifications `parent` got: control id and code, in order.
struct Notification {
    int id;
    int code;
    bool operator==(const Notification&) const = default;
};
std::vector<Notification> NotificationsOf(HWND parent);

// The colour of a pixel of a window's client area.
COLORREF PixelAt(HWND hwnd, int x, int y);

}  // namespace user_tests

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
