/*
 * Keeps the process-wide table of window records, the list of their handles and the top-level
 * z-order list, and derives positions and visibility from the parent chain. AddWindow and
 * RemoveWindow change these lists under WindowLock. Lookups go through PeekWindowObject;
 * FindWindowObject does the same lookup and also sets the last error. SurfaceOffset, ScreenRect,
 * IsShown and VisibleRegion climb parents by handle and stop where a parent handle no longer names
 * a window. RecalculateClient releases the lock while the procedure answers WM_NCCALCSIZE, then
 * stores the answer relative to the window rectangle.
 */
#include "user/window.h"

#include <algorithm>

#include "base/handle_table.h"
#include "gdi_engine/rect_math.h"

namespace platform::user {
namespace {

// Never destroyed: the windows still open when the process ends go with it, together with the
// state their procedures keep in them, as on the system.
HandleTable<Window>& Windows() {
    static auto* windows = new HandleTable<Window>;
    return *windows;
}

// Handles in the order they were added; AllWindows hands out copies of this list.
std::vector<HWND>& Handles() {
    static std::vector<HWND> handles;
    return handles;
}

RECTL ToRectl(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

// Recursive because the functions here call each other while holding it. For example,
// SurfaceOffset recurses, and VisibleRegion calls SurfaceOffset for each parent.
std::recursive_mutex& WindowLock() {
    static std::recursive_mutex lock;
    return lock;
}

HWND AddWindow(std::shared_ptr<Window> window) {
    std::lock_guard lock(WindowLock());
    Window& added = *window;
    // The table chooses the handle. It is written into the record before the handle joins the
    // list, so anyone who finds the record also sees its handle.
    added.handle = static_cast<HWND>(Windows().Add(std::move(window)));
    Handles().push_back(added.handle);
    return added.handle;
}

std::shared_ptr<Window> FindWindowObject(HWND hwnd) {
    auto window = PeekWindowObject(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

std::shared_ptr<Window> PeekWindowObject(HWND hwnd) {
    return hwnd ? Windows().Find(hwnd) : nullptr;
}

void RemoveWindow(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Windows().Remove(hwnd);
    std::erase(Handles(), hwnd);
    // A destroyed top-level window also leaves the z-order list, so enumerations stop returning
    // its handle.
    std::erase(TopLevelWindows(), hwnd);
}

std::vector<HWND>& TopLevelWindows() {
    static std::vector<HWND> windows;
    return windows;
}

std::vector<HWND> AllWindows() {
    std::lock_guard lock(WindowLock());
    // Returns a copy, so callers can walk it after the lock is released even if windows come and
    // go.
    return Handles();
}

std::shared_ptr<Window> RootOf(const std::shared_ptr<Window>& window) {
    std::lock_guard lock(WindowLock());
    auto root = window;
    // Stops at the first window that is not a child, or whose parent handle names no window, and
    // answers that window. A null argument answers null.
    while (root && root->IsChild() && root->parent) {
        auto parent = PeekWindowObject(root->parent);
        if (!parent)
            break;
        root = parent;
    }
    return root;
}

POINT SurfaceOffset(const Window& window) {
    std::lock_guard lock(WindowLock());
    if (!window.IsChild())
        return {0, 0};
    const auto parent = PeekWindowObject(window.parent);
    if (!parent)
        return {0, 0};
    // Example: a child with rect.left 10, inside a top-level parent whose client.left is 4, gives
    // x = 0 + 4 + 10 = 14 on the root surface.
    const POINT parentOffset = SurfaceOffset(*parent);
    return {parentOffset.x + parent->client.left + window.rect.left,
            parentOffset.y + parent->client.top + window.rect.top};
}

RECT ScreenRect(const Window& window) {
    std::lock_guard lock(WindowLock());
    // A top-level rect is already in screen coordinates, as is the rect of a child whose parent is
    // gone.
    if (!window.IsChild())
        return window.rect;
    const auto parent = PeekWindowObject(window.parent);
    if (!parent)
        return window.rect;
    // Mutual recursion: ScreenClientRect calls ScreenRect, which calls the parent's
    // ScreenClientRect, and so on up to the root.
    const RECT parentClient = ScreenClientRect(*parent);
    return {parentClient.left + window.rect.left, parentClient.top + window.rect.top,
            parentClient.left + window.rect.right, parentClient.top + window.rect.bottom};
}

RECT ScreenClientRect(const Window& window) {
    // client is relative to the window's own top left, so it is added to the outer corner.
    // Example: outer left 100 and client.left 3 give 103.
    const RECT outer = ScreenRect(window);
    return {outer.left + window.client.left, outer.top + window.client.top,
            outer.left + window.client.right, outer.top + window.client.bottom};
}

bool IsShown(const Window& window) {
    std::lock_guard lock(WindowLock());
    if (!(window.style & WS_VISIBLE))
        return false;
    if (!window.IsChild())
        return true;
    const auto parent = PeekWindowObject(window.parent);
    // A parent that no longer exists counts as hidden.
    return parent && IsShown(*parent);
}

gdi::Region VisibleRegion(const Window& window, bool wholeWindow) {
    std::lock_guard lock(WindowLock());
    const POINT offset = SurfaceOffset(window);
    // The whole-window case moves rect to the origin. Example: {50,60,250,160} becomes
    // {0,0,200,100}, which matches the coordinate space of client.
    const RECT& own = wholeWindow ? RECT{0, 0, window.rect.right - window.rect.left,
                                         window.rect.bottom - window.rect.top}
                                  : window.client;
    // Moved onto the root's surface so that it can be clipped against the parents' client areas,
    // which are moved the same way.
    RECTL visible = gdi::Offset(ToRectl(own), offset.x, offset.y);
    // A child shows only inside the client areas of its parents.
    for (auto parent = PeekWindowObject(window.IsChild() ? window.parent : nullptr); parent;
         parent = PeekWindowObject(parent->IsChild() ? parent->parent : nullptr)) {
        const POINT parentOffset = SurfaceOffset(*parent);
        visible = gdi::Intersect(
            visible, gdi::Offset(ToRectl(parent->client), parentOffset.x, parentOffset.y));
    }
    gdi::Region region(visible);
    // Removes a window's whole outer rectangle. Windows that are hidden, or whose handle names
    // nothing, are skipped; only their own WS_VISIBLE is checked.
    auto exclude = [&](HWND other) {
        const auto sibling = PeekWindowObject(other);
        if (!sibling || !(sibling->style & WS_VISIBLE))
            return;
        const POINT at = SurfaceOffset(*sibling);
        const RECTL area{at.x, at.y, at.x + sibling->rect.right - sibling->rect.left,
                         at.y + sibling->rect.bottom - sibling->rect.top};
        region = gdi::Region::Combine(region, gdi::Region(area), RGN_DIFF);
    };
    if (window.style & WS_CLIPCHILDREN) {
        for (HWND child : window.children)
            exclude(child);
    }
    // children is in z-order with the top first, so the siblings before this window are the ones
    // above it. The walk ends at the window itself.
    if (window.IsChild() && (window.style & WS_CLIPSIBLINGS)) {
        if (const auto parent = PeekWindowObject(window.parent)) {
            for (HWND sibling : parent->children) {
                if (sibling == window.handle)
                    break;
                exclude(sibling);
            }
        }
    }
    return region;
}

HWND DesktopWindow() {
    // Built once, on the first call. The desktop gets a handle from the same table but is never
    // put in TopLevelWindows. Because rect starts at 0,0, client can equal it.
    static const HWND desktop = [] {
        auto window = std::make_shared<Window>();
        window->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        window->proc = DefWindowProcW;
        window->rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        window->client = window->rect;
        window->windowClass = std::make_shared<WindowClass>();
        window->windowClass->name = u"#32769";
        window->created = true;
        return AddWindow(std::move(window));
    }();
    return desktop;
}

void RecalculateClient(HWND hwnd) {
    const auto window = PeekWindowObject(hwnd);
    RECT proposed;
    {
        std::lock_guard lock(WindowLock());
        // Copied under the lock, which is then released so the window procedure can run, and
        // possibly call back into these functions, while answering WM_NCCALCSIZE.
        proposed = window->rect;
    }
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    std::lock_guard lock(WindowLock());
    const RECT& outer = window->rect;
    // The answer is stored relative to the outer corner. Example: outer {100,100,300,200} with
    // proposed {104,120,296,196} gives client {4,20,196,96}. std::max turns an inverted answer
    // into a zero width or height.
    window->client = {proposed.left - outer.left, proposed.top - outer.top,
                      std::max(proposed.left, proposed.right) - outer.left,
                      std::max(proposed.top, proposed.bottom) - outer.top};
}

}  // namespace platform::user
