// Update regions, WM_PAINT, and window DCs on the surfaces of top-level windows.
#include "user/painting.h"

#include <cstring>
#include <map>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "gdi_application/bitmap_palettes.h"
#include "gdi_application/display_dc.h"
#include "gdi_engine/rect_math.h"
#include "user/message_queue.h"
#include "user/window.h"
#include "user/window_events.h"

using namespace platform::user;
using platform::gdi::Region;

namespace {

constexpr ULONG kSurfaceFormat = BMF_32BPP;

std::shared_ptr<platform::gdi::Bitmap> NewSurface(SIZE size) {
    auto surface = platform::gdi::NewBitmap(
        {std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1)}, kSurfaceFormat);
    SURFOBJ& object = surface->object;
    std::memset(object.pvBits, 0xFF, object.cjBits);
    return std::make_shared<platform::gdi::Bitmap>(platform::gdi::Bitmap{
        std::move(surface), platform::gdi::DeviceBitmapPalette(kSurfaceFormat), false, {}, {}});
}

SIZE SizeOf(const RECT& r) {
    return {r.right - r.left, r.bottom - r.top};
}

RECTL ToRectl(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

RECT ToRect(const RECTL& r) {
    return {r.left, r.top, r.right, r.bottom};
}

bool NeedsPaint(const Window& window) {
    return (window.update && !window.update->IsEmpty()) || window.framePending ||
           window.internalPaint;
}

// Adds `area` (client coordinates; none: the whole client area) to the window's update region
// and, for parents that do not clip their children, to the children it covers.
void AddToUpdate(const std::shared_ptr<Window>& window, const Region* area, UINT flags) {
    const RECT& client = window->client;
    const Region whole(RECTL{0, 0, client.right - client.left, client.bottom - client.top});
    const Region added = area ? Region::Combine(*area, whole, RGN_AND) : whole;
    if (flags & RDW_INVALIDATE) {
        window->update = window->update ? Region::Combine(*window->update, added, RGN_OR) : added;
        if (flags & RDW_ERASE)
            window->erasePending = true;
        if (flags & RDW_FRAME)
            window->framePending = true;
    }
    if (flags & RDW_VALIDATE) {
        if (window->update)
            window->update = Region::Combine(*window->update, added, RGN_DIFF);
        if (flags & RDW_NOFRAME)
            window->framePending = false;
        if (flags & RDW_NOERASE)
            window->erasePending = false;
    }
    if (flags & RDW_INTERNALPAINT)
        window->internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT)
        window->internalPaint = false;
    const bool withChildren = !(flags & RDW_NOCHILDREN) &&
                              ((flags & RDW_ALLCHILDREN) || !(window->style & WS_CLIPCHILDREN));
    if (!withChildren)
        return;
    for (HWND hwnd : window->children) {
        const auto child = PeekWindowObject(hwnd);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        const LONG dx = child->rect.left + child->client.left;
        const LONG dy = child->rect.top + child->client.top;
        const Region inChild = added.Offset(-dx, -dy);
        const RECTL childArea{-child->client.left, -child->client.top,
                              child->rect.right - child->rect.left - child->client.left,
                              child->rect.bottom - child->rect.top - child->client.top};
        if (Region::Combine(added, Region(platform::gdi::Offset(childArea, dx, dy)), RGN_AND)
                .IsEmpty())
            continue;
        AddToUpdate(child, &inChild, flags | ((flags & RDW_INVALIDATE) ? RDW_FRAME : 0));
    }
}

std::shared_ptr<Window> PaintableWindow(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    return FindWindowObject(hwnd);
}

HWND Search(HWND hwnd, DWORD threadId) {
    const auto window = PeekWindowObject(hwnd);
    if (!window || !(window->style & WS_VISIBLE))
        return nullptr;
    if (window->threadId == threadId && NeedsPaint(*window))
        return hwnd;
    for (HWND child : window->children) {
        if (const HWND found = Search(child, threadId))
            return found;
    }
    return nullptr;
}

// The DC of a window: its client area or whole window, on its root's surface, clipped to what
// shows of it (and to `limit`, surface pixels, when given).
HDC WindowDc(const std::shared_ptr<Window>& window, bool wholeWindow, const Region* limit) {
    platform::gdi::DisplayTarget target;
    {
        std::lock_guard lock(WindowLock());
        const auto root = RootOf(window);
        target.surface = root->surface;
        const POINT offset = SurfaceOffset(*window);
        target.origin = wholeWindow
                            ? offset
                            : POINT{offset.x + window->client.left, offset.y + window->client.top};
        Region visible = VisibleRegion(*window, wholeWindow);
        if (limit)
            visible = Region::Combine(visible, *limit, RGN_AND);
        target.visible = visible;
    }
    if (!target.surface)
        target.surface = NewSurface({1, 1});
    return platform::gdi::CreateDisplayDc(std::move(target));
}

std::map<HDC, HWND>& DcWindows() {
    static std::map<HDC, HWND> dcs;
    return dcs;
}

HDC Remember(HDC hdc, HWND hwnd) {
    std::lock_guard lock(WindowLock());
    DcWindows()[hdc] = hwnd;
    return hdc;
}

}  // namespace

namespace platform::user {

void AllocateSurface(HWND hwnd) {
    const auto window = PeekWindowObject(hwnd);
    std::lock_guard lock(WindowLock());
    window->surface = NewSurface(SizeOf(window->rect));
}

void ResizeSurface(HWND hwnd) {
    const auto window = PeekWindowObject(hwnd);
    std::lock_guard lock(WindowLock());
    const auto old = window->surface;
    window->surface = NewSurface(SizeOf(window->rect));
    if (!old)
        return;
    const SURFOBJ& from = old->surface->object;
    SURFOBJ& to = window->surface->surface->object;
    const LONG rows = std::min(from.sizlBitmap.cy, to.sizlBitmap.cy);
    const size_t bytes = static_cast<size_t>(std::min(from.sizlBitmap.cx, to.sizlBitmap.cx)) * 4;
    for (LONG y = 0; y < rows; ++y) {
        std::memcpy(static_cast<BYTE*>(to.pvScan0) + y * to.lDelta,
                    static_cast<const BYTE*>(from.pvScan0) + y * from.lDelta, bytes);
    }
}

HWND WindowNeedingPaint(DWORD threadId, HWND within) {
    std::lock_guard lock(WindowLock());
    if (within)
        return Search(within, threadId);
    const std::vector<HWND> topLevel = TopLevelWindows();
    for (auto at = topLevel.rbegin(); at != topLevel.rend(); ++at) {
        if (const HWND found = Search(*at, threadId))
            return found;
    }
    return nullptr;
}

void PaintPendingNow(HWND hwnd) {
    const DWORD thread = GetCurrentThreadId();
    for (int guard = 0; guard < 10000; ++guard) {
        const HWND next = WindowNeedingPaint(thread, hwnd);
        if (!next)
            return;
        MSG msg{next, WM_PAINT, 0, 0, GetTickCount(), {}};
        DispatchMessageW(&msg);
    }
}

bool SaveWindowAsPng(HWND hwnd, const std::filesystem::path& file) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return false;
    if (window->threadId == GetCurrentThreadId())
        PaintPendingNow(GetAncestor(hwnd, GA_ROOT));
    std::shared_ptr<gdi::Bitmap> copy;
    {
        std::lock_guard lock(WindowLock());
        const auto root = RootOf(window);
        if (!root->surface)
            return false;
        const POINT at = SurfaceOffset(*window);
        const SIZE size = SizeOf(window->rect);
        copy = NewSurface(size);
        const SURFOBJ& from = root->surface->surface->object;
        SURFOBJ& to = copy->surface->object;
        for (LONG y = 0; y < size.cy; ++y) {
            for (LONG x = 0; x < size.cx; ++x) {
                const LONG sx = at.x + x;
                const LONG sy = at.y + y;
                if (sx < 0 || sy < 0 || sx >= from.sizlBitmap.cx || sy >= from.sizlBitmap.cy)
                    continue;
                std::memcpy(static_cast<BYTE*>(to.pvScan0) + y * to.lDelta + x * 4,
                            static_cast<const BYTE*>(from.pvScan0) + sy * from.lDelta + sx * 4, 4);
            }
        }
    }
    return gdi::SaveSurfaceAsPng(copy->surface->object, file);
}

}  // namespace platform::user

BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags) {
    const auto window = PaintableWindow(hwnd);
    if (!window)
        return FALSE;
    std::optional<Region> area;
    if (region) {
        const auto found = platform::gdi::FindGdiObjectOf<Region>(region);
        if (!found)
            return platform::Fail(ERROR_INVALID_HANDLE);
        area = *found;
    } else if (update) {
        area = Region(platform::gdi::Ordered(ToRectl(*update)));
    }
    {
        std::lock_guard lock(WindowLock());
        if (!IsShown(*window) && (flags & RDW_INVALIDATE))
            return TRUE;
        AddToUpdate(window, area ? &*area : nullptr, flags);
    }
    HintPaint(window->threadId);
    if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) && window->threadId == GetCurrentThreadId())
        PaintPendingNow(hwnd);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd)
        return TRUE;
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    if (!region)
        return ValidateRect(hwnd, nullptr);
    return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    const auto window = PaintableWindow(hwnd);
    if (!window)
        return FALSE;
    std::lock_guard lock(WindowLock());
    const bool pending = window->update && !window->update->IsEmpty();
    if (rect)
        *rect = pending ? ToRect(window->update->Bounds()) : RECT{};
    return pending;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL) {
    const auto window = PaintableWindow(hwnd);
    const auto target = platform::gdi::FindGdiObjectOf<Region>(region);
    if (!window || !target)
        return ERROR;
    std::lock_guard lock(WindowLock());
    *target = window->update ? *window->update : Region();
    return target->Complexity();
}

BOOL UpdateWindow(HWND hwnd) {
    const auto window = PaintableWindow(hwnd);
    if (!window)
        return FALSE;
    bool pending;
    {
        std::lock_guard lock(WindowLock());
        pending = NeedsPaint(*window) && IsShown(*window);
    }
    if (pending)
        SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    const auto window = PaintableWindow(hwnd);
    if (!window || !paint)
        return nullptr;
    bool frame;
    {
        std::lock_guard lock(WindowLock());
        frame = window->framePending;
        window->framePending = false;
    }
    if (frame)
        SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    Region update;
    bool erase;
    POINT clientOnSurface;
    {
        std::lock_guard lock(WindowLock());
        update = window->update ? *window->update : Region();
        window->update.reset();
        window->internalPaint = false;
        erase = window->erasePending;
        window->erasePending = false;
        const POINT offset = SurfaceOffset(*window);
        clientOnSurface = {offset.x + window->client.left, offset.y + window->client.top};
    }
    const Region limit = update.Offset(clientOnSurface.x, clientOnSurface.y);
    const HDC hdc = Remember(WindowDc(window, false, &limit), hwnd);
    *paint = {};
    paint->hdc = hdc;
    paint->rcPaint = ToRect(update.Bounds());
    paint->fErase = erase && !SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd)
        hwnd = DesktopWindow();
    const auto window = PaintableWindow(hwnd);
    if (!window)
        return nullptr;
    if (hwnd == DesktopWindow() && !window->surface)
        AllocateSurface(hwnd);
    return Remember(WindowDc(window, false, nullptr), hwnd);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd)
        return GetDC(nullptr);
    const auto window = PaintableWindow(hwnd);
    return window ? Remember(WindowDc(window, true, nullptr), hwnd) : nullptr;
}

int ReleaseDC(HWND, HDC hdc) {
    HWND owner;
    {
        std::lock_guard lock(WindowLock());
        const auto found = DcWindows().find(hdc);
        if (found == DcWindows().end())
            return 0;
        owner = found->second;
        DcWindows().erase(found);
    }
    platform::gdi::DeleteDisplayDc(hdc);
    if (const auto window = PeekWindowObject(owner)) {
        HWND root;
        RECT area;
        {
            std::lock_guard lock(WindowLock());
            root = RootOf(window)->handle;
            const POINT at = SurfaceOffset(*window);
            const SIZE size = SizeOf(window->rect);
            area = {at.x, at.y, at.x + size.cx, at.y + size.cy};
        }
        WindowEvents().Painted(root, area);
    }
    return 1;
}

HWND WindowFromDC(HDC hdc) {
    std::lock_guard lock(WindowLock());
    const auto found = DcWindows().find(hdc);
    return found == DcWindows().end() ? nullptr : found->second;
}
