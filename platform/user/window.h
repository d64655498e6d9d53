// Windows: the record of each window, the table of their handles and the window tree. Every
// field is guarded by WindowLock(); no window procedure runs while it is held.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "gdi_application/gdi_objects.h"
#include "gdi_engine/region.h"
#include "user/window_class.h"

namespace platform::user {

std::recursive_mutex& WindowLock();

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    DWORD threadId = 0;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // null for top-level and message-only windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // in z-order, the top first
    RECT rect{};                 // in the parent's client coordinates (top-level: the screen)
    RECT client{};               // in the window's own coordinates (its top left is 0, 0)
    std::u16string text;
    LONG_PTR id = 0;  // GWLP_ID of a child
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    bool messageOnly = false;
    bool destroying = false;
    bool created = false;  // WM_CREATE answered
    int showState = SW_SHOWNORMAL;
    RECT restoredRect{};
    std::deque<WINDOWPOS> postedPositions;  // SWP_ASYNCWINDOWPOS from other threads, in order
    HMENU systemMenu = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    SCROLLINFO scrollBars[2]{{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0},
                             {sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0}};  // SB_HORZ, SB_VERT

    // Painting: what needs painting, in client coordinates.
    std::optional<gdi::Region> update;
    bool erasePending = false;
    bool framePending = false;
    bool internalPaint = false;

    // Top-level windows: the pixels of the window and its children.
    std::shared_ptr<gdi::Bitmap> surface;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

// Adds the window to the table and answers its handle.
HWND AddWindow(std::shared_ptr<Window> window);
// Null, with ERROR_INVALID_WINDOW_HANDLE, for a handle that names no window.
std::shared_ptr<Window> FindWindowObject(HWND hwnd);
// The same without touching the last error.
std::shared_ptr<Window> PeekWindowObject(HWND hwnd);
void RemoveWindow(HWND hwnd);
// The top-level windows (not message-only ones) in z-order, the top first.
std::vector<HWND>& TopLevelWindows();
// Every window handle of the table.
std::vector<HWND> AllWindows();

// The window at the top of the chain of parents (itself for a top-level window).
std::shared_ptr<Window> RootOf(const std::shared_ptr<Window>& window);
// The top left of the window rectangle on its root's surface.
POINT SurfaceOffset(const Window& window);
// The window rectangle and the client rectangle in screen coordinates.
RECT ScreenRect(const Window& window);
RECT ScreenClientRect(const Window& window);
// Visible: the window and every parent have WS_VISIBLE.
bool IsShown(const Window& window);
// The part of the root's surface the window's client area (or whole window) may draw on.
gdi::Region VisibleRegion(const Window& window, bool wholeWindow);

// Asks the window for its client rectangle (WM_NCCALCSIZE) and keeps it, in the window's own
// coordinates.
void RecalculateClient(HWND hwnd);

// The desktop window, made on first use.
HWND DesktopWindow();

}  // namespace platform::user
