// Making and ending windows, their long values, text and relations.
#include <algorithm>
#include <cstring>

#include <platform_extensions.h>
#include <windows.h>

#include "user/copy_text.h"
#include "user/input_state.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/window.h"
#include "user/window_events.h"

using namespace platform::user;

namespace {

// Cascade position used when an overlapped window is created with CW_USEDEFAULT as its x.
constexpr int kDefaultX = 40;
constexpr int kDefaultY = 40;

// HWND_MESSAGE marks a message-only window rather than naming a parent, so it becomes no parent.
HWND RealParent(HWND parent) {
    return parent == HWND_MESSAGE ? nullptr : parent;
}

// CW_USEDEFAULT for overlapped windows: a cascade position and a size of half the screen.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
    // Overlapped means neither WS_CHILD nor WS_POPUP. Whenever x is CW_USEDEFAULT, y is replaced
    // as well. Other window types fall back to 0,0 and a zero size. Example: on a 1920x1080
    // screen, an overlapped window with default position and size gets {40,40,1000,580}.
    const bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    if (overlapped && x == CW_USEDEFAULT) {
        x = kDefaultX;
        y = kDefaultY;
    } else if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (overlapped && width == CW_USEDEFAULT) {
        width = GetSystemMetrics(SM_CXSCREEN) / 2;
        height = GetSystemMetrics(SM_CYSCREEN) / 2;
    } else if (width == CW_USEDEFAULT) {
        width = 0;
        height = 0;
    }
    // A negative width or height is clamped to zero, so right is never less than left.
    return {x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

std::shared_ptr<Window> NewWindow(const std::shared_ptr<WindowClass>& windowClass, DWORD exStyle,
                                  DWORD style, HWND parent, HWND owner, HMENU menu,
                                  HINSTANCE instance) {
    // Called for its effect: it makes sure the creating thread has a message queue.
    CurrentQueue();  // the thread's windows take messages from its queue
    auto window = std::make_shared<Window>();
    window->windowClass = windowClass;
    window->threadId = GetCurrentThreadId();
    window->proc = windowClass->proc;
    // WS_VISIBLE is held back here. CreateWindowExW shows the window with ShowWindow only after
    // every creation message has been answered.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    // A child keeps a parent and takes its id from the menu argument. Any other window keeps an
    // owner instead, and its id stays 0.
    window->parent = (style & WS_CHILD) ? RealParent(parent) : nullptr;
    window->owner = (style & WS_CHILD) ? nullptr : owner;
    window->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
    window->instance = instance;
    // The class's windowExtra gives the size of the extra bytes. resize zero-fills them, so reads
    // before any write answer 0.
    window->extra.resize(static_cast<size_t>(windowClass->windowExtra));
    window->messageOnly = parent == HWND_MESSAGE;
    // A top-level window with a full caption always clips its siblings.
    if (!(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION)
        window->style |= WS_CLIPSIBLINGS;
    return window;
}

void LinkIntoTree(const std::shared_ptr<Window>& window) {
    std::lock_guard lock(WindowLock());
    // A new child goes at the end of its parent's children, the bottom of the z-order. A new
    // top-level window goes to the front, the top. Message-only windows join neither list.
    if (window->IsChild()) {
        if (const auto parent = PeekWindowObject(window->parent))
            parent->children.push_back(window->handle);
    } else if (!window->messageOnly) {
        auto& topLevel = TopLevelWindows();
        topLevel.insert(topLevel.begin(), window->handle);
    }
}

// Only the parent's children list is changed. Leaving TopLevelWindows is left to RemoveWindow and
// SetParent.
void UnlinkFromTree(const Window& window) {
    std::lock_guard lock(WindowLock());
    if (const auto parent = PeekWindowObject(window.parent))
        std::erase(parent->children, window.handle);
}

void NotifyParent(const Window& window, UINT event) {
    if (!window.IsChild() || (window.exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    // wParam packs the event into its low word and the child's id into its high word. lParam is
    // the child's handle.
    SendMessageW(window.parent, WM_PARENTNOTIFY, MAKEWPARAM(event, window.id),
                 reinterpret_cast<LPARAM>(window.handle));
}

// Destroys the partly made window, so its WM_DESTROY and WM_NCDESTROY run, before reporting
// ERROR_INVALID_PARAMETER.
HWND FailCreation(HWND hwnd) {
    DestroyWindow(hwnd);
    return platform::Fail<HWND>(ERROR_INVALID_PARAMETER);
}

std::vector<HWND> OwnedWindows(HWND owner) {
    std::vector<HWND> owned;
    std::lock_guard lock(WindowLock());
    // Only top-level windows are scanned, since only windows without WS_CHILD keep an owner.
    for (HWND hwnd : TopLevelWindows()) {
        const auto window = PeekWindowObject(hwnd);
        if (window && window->owner == owner)
            owned.push_back(hwnd);
    }
    return owned;
}

void SendDestroy(HWND hwnd) {
    const auto window = PeekWindowObject(hwnd);
    if (!window)
        return;
    // WM_DESTROY reaches the parent before its children. The children list is copied and the lock
    // released before recursing, because procedures may change the tree meanwhile.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard lock(WindowLock());
        children = window->children;
    }
    for (HWND child : children)
        SendDestroy(child);
}

void SendNcDestroy(HWND hwnd) {
    const auto window = PeekWindowObject(hwnd);
    if (!window)
        return;
    std::vector<HWND> children;
    {
        std::lock_guard lock(WindowLock());
        children = window->children;
    }
    // WM_NCDESTROY goes the other way: children first, then the window. Each record leaves the
    // table only after its own message has been sent.
    for (HWND child : children)
        SendNcDestroy(child);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    ForgetWindowMessages(hwnd);
    WindowEvents().Destroyed(hwnd);
    RemoveWindow(hwnd);
    // The local shared_ptr keeps the record alive after RemoveWindow, so systemMenu can still be
    // read here.
    if (window->systemMenu)
        DestroyMenu(window->systemMenu);
}

void MarkDestroying(const std::shared_ptr<Window>& window) {
    std::lock_guard lock(WindowLock());
    // The whole subtree is marked before any message is sent, so a nested DestroyWindow on any of
    // these windows returns early.
    window->destroying = true;
    for (HWND child : window->children) {
        if (const auto object = PeekWindowObject(child))
            MarkDestroying(object);
    }
}

// Focus, activation and capture leave a window that is going away.
void ReleaseInputOf(HWND hwnd) {
    const HWND focus = GetFocus();
    // Focus and capture are cleared when they rest on the window or on any of its descendants, not
    // only on the window itself.
    if (focus && (focus == hwnd || IsChild(hwnd, focus)))
        SetFocus(nullptr);
    const HWND capture = GetCapture();
    if (capture && (capture == hwnd || IsChild(hwnd, capture)))
        ReleaseCapture();
    if (GetActiveWindow() == hwnd)
        ActivateNextWindow(hwnd);
}

bool FitsExtra(const Window& window, int index, size_t size) {
    // Example: with 8 extra bytes, index 4 fits a 4-byte LONG, but an 8-byte LONG_PTR at index 4
    // would run past the end and fails.
    return index >= 0 && static_cast<size_t>(index) + size <= window.extra.size();
}

LONG_PTR ReadExtra(const Window& window, int index, size_t size) {
    if (!FitsExtra(window, index, size))
        return platform::Fail<LONG_PTR>(ERROR_INVALID_INDEX);
    LONG_PTR value = 0;
    if (size == sizeof(LONG)) {
        LONG small;
        std::memcpy(&small, window.extra.data() + index, sizeof small);
        // A LONG read is sign-extended into the LONG_PTR result.
        value = small;
    } else {
        std::memcpy(&value, window.extra.data() + index, sizeof value);
    }
    return value;
}

LONG_PTR WriteExtra(Window& window, int index, LONG_PTR value, size_t size) {
    if (!FitsExtra(window, index, size))
        return platform::Fail<LONG_PTR>(ERROR_INVALID_INDEX);
    // The old value is read first so it can be returned. ReadExtra applies the same bounds check,
    // so this read cannot fail here.
    const LONG_PTR previous = ReadExtra(window, index, size);
    if (size == sizeof(LONG)) {
        const LONG small = static_cast<LONG>(value);
        std::memcpy(window.extra.data() + index, &small, sizeof small);
    } else {
        std::memcpy(window.extra.data() + index, &value, sizeof value);
    }
    return previous;
}

void ChangeStyle(HWND hwnd, int index, DWORD style) {
    // WM_STYLECHANGING may rewrite styleNew, and whatever it leaves there is stored. Neither
    // message is sent while the lock is held.
    STYLESTRUCT change{static_cast<DWORD>(GetWindowLongPtrW(hwnd, index)), style};
    SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
    const auto window = PeekWindowObject(hwnd);
    {
        std::lock_guard lock(WindowLock());
        DWORD& field = index == GWL_STYLE ? window->style : window->exStyle;
        field = change.styleNew;
    }
    SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
}

LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t size) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return 0;
    if (index >= 0) {
        std::lock_guard lock(WindowLock());
        return WriteExtra(*window, index, value, size);
    }
    const LONG_PTR previous = GetWindowLongPtrW(hwnd, index);
    // The error is cleared after the old value is read, so a caller that gets 0 back can tell a
    // stored 0 from a failure.
    SetLastError(ERROR_SUCCESS);
    switch (index) {
        case GWL_STYLE:
        case GWL_EXSTYLE:
            ChangeStyle(hwnd, index, static_cast<DWORD>(value));
            return previous;
        case GWLP_WNDPROC: {
            // Only the thread that owns the window may replace its procedure.
            if (window->threadId != GetCurrentThreadId())
                return platform::Fail<LONG_PTR>(ERROR_ACCESS_DENIED);
            std::lock_guard lock(WindowLock());
            window->proc = reinterpret_cast<WNDPROC>(value);
            return previous;
        }
        case GWLP_USERDATA: {
            std::lock_guard lock(WindowLock());
            window->userData = value;
            return previous;
        }
        case GWLP_ID: {
            std::lock_guard lock(WindowLock());
            window->id = value;
            return previous;
        }
        case GWLP_HINSTANCE: {
            std::lock_guard lock(WindowLock());
            window->instance = reinterpret_cast<HINSTANCE>(value);
            return previous;
        }
        case GWLP_HWNDPARENT: {
            std::lock_guard lock(WindowLock());
            // For a child, GWLP_HWNDPARENT names the parent and cannot be set this way. For other
            // windows it sets the owner.
            if (window->IsChild())
                return platform::Fail<LONG_PTR>(ERROR_INVALID_PARAMETER);
            window->owner = reinterpret_cast<HWND>(value);
            return previous;
        }
        default:
            return platform::Fail<LONG_PTR>(ERROR_INVALID_INDEX);
    }
}

bool NameMatches(const std::u16string& text, LPCWSTR name) {
    // A null name matches any text. Otherwise the text must match exactly.
    return !name || text == platform::WideView(name);
}

bool ClassMatches(const Window& window, LPCWSTR className) {
    if (!className)
        return true;
    // The name is looked up with the window's own instance, and the result must be the very class
    // object the window holds.
    const auto wanted = FindWindowClass(className, window.instance);
    return wanted == window.windowClass;
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    // A null class name counts as an unknown class.
    const auto windowClass = className ? FindWindowClass(className, instance) : nullptr;
    if (!windowClass)
        return platform::Fail<HWND>(ERROR_CANNOT_FIND_WND_CLASS);
    if ((style & WS_CHILD) && (!parent || parent == HWND_MESSAGE))
        return platform::Fail<HWND>(ERROR_TLW_WITH_WSCHILD);
    // FindWindowObject has already set ERROR_INVALID_WINDOW_HANDLE.
    if (parent && parent != HWND_MESSAGE && !FindWindowObject(parent))
        return nullptr;
    HWND owner = RealParent(parent);
    // For a window that is not a child, the parent argument becomes its owner, raised to that
    // window's root. For children, NewWindow discards the owner.
    if (owner && !(style & WS_CHILD))
        owner = GetAncestor(owner, GA_ROOT);
    auto window = NewWindow(windowClass, exStyle, style, parent, owner, menu, instance);
    window->rect = InitialRect(style, x, y, width, height);
    // The handle must exist before LinkIntoTree, which files the window under window->handle.
    const HWND hwnd = AddWindow(window);
    LinkIntoTree(window);
    if (!window->IsChild() && !window->messageOnly)
        AllocateSurface(hwnd);

    // Carries the computed rectangle rather than the CW_USEDEFAULT values the caller passed, and
    // the real parent rather than HWND_MESSAGE.
    CREATESTRUCTW create{param,
                         instance,
                         menu,
                         RealParent(parent),
                         window->rect.bottom - window->rect.top,
                         window->rect.right - window->rect.left,
                         window->rect.top,
                         window->rect.left,
                         static_cast<LONG>(style),
                         windowName,
                         className,
                         exStyle};
    if (!(style & WS_CHILD) && (style & (WS_THICKFRAME | WS_CAPTION))) {
        // The limits start at zero, and whatever the procedure answers is not used.
        MINMAXINFO limits{};
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    }
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)))
        return FailCreation(hwnd);
    // The client rectangle is computed between WM_NCCREATE and WM_CREATE, so WM_CREATE already
    // sees it.
    RecalculateClient(hwnd);
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1)
        return FailCreation(hwnd);
    window->created = true;
    RECT client;
    GetClientRect(hwnd, &client);
    // WM_SIZE carries the client width and height. WM_MOVE carries the client's top left in the
    // parent's coordinates: rect.left plus client.left.
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    SendMessageW(
        hwnd, WM_MOVE, 0,
        MAKELPARAM(window->rect.left + window->client.left, window->rect.top + window->client.top));
    NotifyParent(*window, WM_CREATE);
    // One of the procedures may have destroyed the window while answering the messages above. In
    // that case creation answers null.
    if (!IsWindow(hwnd))
        return nullptr;
    WindowEvents().Created(hwnd);
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return FALSE;
    // Only the window's own thread may destroy it.
    if (window->threadId != GetCurrentThreadId())
        return platform::Fail(ERROR_ACCESS_DENIED);
    {
        std::lock_guard lock(WindowLock());
        // A nested call on a window already being destroyed succeeds without doing the work again.
        if (window->destroying)
            return TRUE;
    }
    // Owned windows go first, each through the full sequence below.
    for (HWND owned : OwnedWindows(hwnd))
        DestroyWindow(owned);
    NotifyParent(*window, WM_DESTROY);
    if (window->style & WS_VISIBLE)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ReleaseInputOf(hwnd);
    // Order matters. The mark stops nested destruction. WM_DESTROY is sent while the window is
    // still linked to its parent. It is unlinked before WM_NCDESTROY removes the records.
    MarkDestroying(window);
    SendDestroy(hwnd);
    UnlinkFromTree(*window);
    SendNcDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return PeekWindowObject(hwnd) != nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    std::lock_guard lock(WindowLock());
    auto window = PeekWindowObject(hwnd);
    // Only WS_CHILD links are climbed, so owned windows never count. A window is never a child of
    // itself.
    while (window && window->IsChild()) {
        if (window->parent == parent)
            return TRUE;
        window = PeekWindowObject(window->parent);
    }
    return FALSE;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure answers 0 without calling anything.
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return 0;
    std::lock_guard lock(WindowLock());
    if (index >= 0)
        return ReadExtra(*window, index, sizeof(LONG_PTR));
    switch (index) {
        case GWL_STYLE:
            // The cast to LONG sign-extends, so a style with the high bit set reads back negative.
            return static_cast<LONG>(window->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(window->exStyle);
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->proc);
        case GWLP_USERDATA:
            return window->userData;
        case GWLP_ID:
            return window->id;
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(window->instance);
        case GWLP_HWNDPARENT:
            // GWLP_HWNDPARENT answers the parent for a child and the owner otherwise.
            return reinterpret_cast<LONG_PTR>(window->IsChild() ? window->parent : window->owner);
        default:
            return platform::Fail<LONG_PTR>(ERROR_INVALID_INDEX);
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    return SetLong(hwnd, index, value, sizeof(LONG_PTR));
}

LONG GetWindowLongW(HWND hwnd, int index) {
    if (index >= 0) {
        const auto window = FindWindowObject(hwnd);
        if (!window)
            return 0;
        std::lock_guard lock(WindowLock());
        // Extra bytes are read at LONG size, so the last four bytes of the extras can still be
        // read.
        return static_cast<LONG>(ReadExtra(*window, index, sizeof(LONG)));
    }
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(
        SetLong(hwnd, index, value, index >= 0 ? sizeof(LONG) : sizeof(LONG_PTR)));
}

HWND GetParent(HWND hwnd) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard lock(WindowLock());
    if (window->IsChild())
        return window->parent;
    // Popups answer their owner. Overlapped windows answer null.
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard lock(WindowLock());
    switch (flags) {
        case GA_PARENT:
            return window->IsChild() ? window->parent
                                     : (window->messageOnly ? nullptr : DesktopWindow());
        case GA_ROOT:
            return RootOf(window)->handle;
        case GA_ROOTOWNER: {
            HWND root = RootOf(window)->handle;
            // Follows owners from the root for as long as GW_OWNER answers a window, and answers
            // the last one reached.
            for (HWND owner = GetWindow(root, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
                root = owner;
            return root;
        }
        default:
            return platform::Fail<HWND>(ERROR_INVALID_PARAMETER);
    }
}

HWND GetWindow(HWND hwnd, UINT command) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return nullptr;
    std::lock_guard lock(WindowLock());
    if (command == GW_OWNER)
        return window->owner;
    if (command == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    const auto parent = window->IsChild() ? PeekWindowObject(window->parent) : nullptr;
    // The siblings are the parent's children, or the top-level list for a window without a linked
    // parent. If the window is not in the list, as with the desktop or a message-only window, next
    // and previous answer null.
    const std::vector<HWND>& siblings = parent ? parent->children : TopLevelWindows();
    const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
        case GW_HWNDFIRST:
            return siblings.empty() ? nullptr : siblings.front();
        case GW_HWNDLAST:
            return siblings.empty() ? nullptr : siblings.back();
        case GW_HWNDNEXT:
            return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
        case GW_HWNDPREV:
            return at == siblings.end() || at == siblings.begin() ? nullptr : *(at - 1);
        default:
            return platform::Fail<HWND>(ERROR_INVALID_GW_COMMAND);
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) {
        // A null handle asks for the topmost top-level window.
        std::lock_guard lock(WindowLock());
        return TopLevelWindows().empty() ? nullptr : TopLevelWindows().front();
    }
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetDesktopWindow() {
    return DesktopWindow();
}

HWND SetParent(HWND child, HWND newParent) {
    const auto window = FindWindowObject(child);
    if (!window)
        return nullptr;
    if (newParent == DesktopWindow())
        newParent = nullptr;
    if (newParent && !FindWindowObject(newParent))
        return nullptr;
    const HWND previous = GetAncestor(child, GA_PARENT);
    UnlinkFromTree(*window);
    {
        std::lock_guard lock(WindowLock());
        // The window is removed from the top-level list first, so that LinkIntoTree never files it
        // there twice.
        std::erase(TopLevelWindows(), child);
        window->parent = newParent;
        if (!newParent)
            window->style &= ~WS_CHILD;
    }
    LinkIntoTree(window);
    // A window that becomes top-level needs its own surface if it has none yet.
    if (!window->IsChild() && !window->surface)
        AllocateSurface(child);
    InvalidateRect(child, nullptr, TRUE);
    return previous;
}

int GetDlgCtrlID(HWND hwnd) {
    return static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_ID));
}

HWND GetDlgItem(HWND dialog, int id) {
    const auto window = FindWindowObject(dialog);
    if (!window)
        return nullptr;
    std::lock_guard lock(WindowLock());
    for (HWND child : window->children) {
        const auto control = PeekWindowObject(child);
        // The id is compared as an int. The first match in z-order wins.
        if (control && static_cast<int>(control->id) == id)
            return child;
    }
    return platform::Fail<HWND>(ERROR_CONTROL_ID_NOT_FOUND);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    // A null parent enumerates the top-level windows instead.
    if (!parent)
        return EnumWindows(callback, lParam);
    const auto window = FindWindowObject(parent);
    if (!window || !callback)
        return FALSE;
    std::vector<HWND> children;
    {
        std::lock_guard lock(WindowLock());
        children = window->children;
    }
    for (HWND child : children) {
        // Windows destroyed by earlier callbacks are skipped.
        if (!IsWindow(child))
            continue;
        if (!callback(child, lParam))
            return FALSE;
        // A nested FALSE stops the outer walk only when the last error is ERROR_CANCELLED.
        // Otherwise the walk goes on with the next child.
        if (!EnumChildWindows(child, callback, lParam) && GetLastError() == ERROR_CANCELLED)
            return FALSE;
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
    if (!callback)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    std::vector<HWND> windows;
    {
        std::lock_guard lock(WindowLock());
        windows = TopLevelWindows();
    }
    for (HWND hwnd : windows) {
        if (IsWindow(hwnd) && !callback(hwnd, lParam))
            return FALSE;
    }
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM lParam) {
    if (!callback)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    std::vector<HWND> windows;
    {
        std::lock_guard lock(WindowLock());
        for (HWND hwnd : TopLevelWindows()) {
            const auto window = PeekWindowObject(hwnd);
            if (window && window->threadId == threadId)
                windows.push_back(hwnd);
        }
    }
    for (HWND hwnd : windows) {
        if (IsWindow(hwnd) && !callback(hwnd, lParam))
            return FALSE;
    }
    // Answers FALSE when the thread has no top-level windows, even if the callback was never
    // called.
    return !windows.empty();
}

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
    std::vector<HWND> candidates;
    {
        std::lock_guard lock(WindowLock());
        // HWND_MESSAGE searches message-only windows. Null or the desktop searches top-level
        // windows. Any other parent searches only its direct children.
        if (parent == HWND_MESSAGE) {
            for (HWND hwnd : AllWindows()) {
                const auto window = PeekWindowObject(hwnd);
                if (window && window->messageOnly)
                    candidates.push_back(hwnd);
            }
        } else if (parent && parent != DesktopWindow()) {
            const auto window = FindWindowObject(parent);
            if (!window)
                return nullptr;
            candidates = window->children;
        } else {
            candidates = TopLevelWindows();
        }
    }
    auto start = candidates.begin();
    if (childAfter) {
        // If childAfter is not among the candidates, the search starts at the end and finds
        // nothing.
        start = std::find(candidates.begin(), candidates.end(), childAfter);
        if (start != candidates.end())
            ++start;
    }
    for (auto at = start; at != candidates.end(); ++at) {
        const auto window = PeekWindowObject(*at);
        if (!window)
            continue;
        // The lock is taken for each candidate, because the name and class are read from the
        // shared record.
        std::lock_guard lock(WindowLock());
        if (ClassMatches(*window, className) && NameMatches(window->text, windowName))
            return *at;
    }
    return platform::Fail<HWND>(ERROR_FILE_NOT_FOUND);
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    return FindWindowExW(nullptr, nullptr, className, windowName);
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return 0;
    if (processId)
        *processId = GetCurrentProcessId();
    return window->threadId;
}

int GetClassNameW(HWND hwnd, LPWSTR className, int maxCount) {
    const auto window = FindWindowObject(hwnd);
    if (!window || !className || maxCount <= 0)
        return platform::Fail(ERROR_INVALID_PARAMETER, 0);
    return static_cast<int>(
        CopyText(window->windowClass->name, className, static_cast<size_t>(maxCount)));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!FindWindowObject(hwnd))
        return FALSE;
    return static_cast<BOOL>(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount) {
    if (!text || maxCount <= 0)
        return 0;
    // The buffer is emptied before the handle is checked, so it holds an empty string even when
    // the handle is bad.
    text[0] = 0;
    if (!FindWindowObject(hwnd))
        return 0;
    // The text comes from WM_GETTEXT, so the window procedure decides what is copied and what
    // count is answered.
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!FindWindowObject(hwnd))
        return 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
