// The Eng* services that create, lock and delete surfaces.
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include <platform_extensions.h>

#include "base/handle_table.h"
#include "gdi_engine/device_handles.h"
#include "gdi_engine/pixel_access.h"
#include "gdi_engine/surface.h"

namespace platform::gdi {
namespace {

HandleTable<Surface>& Surfaces() {
    static HandleTable<Surface> surfaces;
    return surfaces;
}

// A locked surface stays alive until it is unlocked, even when its handle is deleted.
struct Locks {
    std::mutex mutex;
    std::unordered_map<const SURFOBJ*, std::pair<std::shared_ptr<Surface>, int>> held;
};

Locks& SurfaceLocks() {
    static Locks locks;
    return locks;
}

HSURF AddSurface(std::shared_ptr<Surface> surface) {
    SURFOBJ& object = surface->object;
    object.hsurf = static_cast<HSURF>(Surfaces().Add(std::move(surface)));
    return object.hsurf;
}

std::shared_ptr<Surface> BitmapOverCallerMemory(SIZEL size, ULONG format, LONG scanBytes,
                                                bool topDown, void* bits) {
    const int64_t rowBytes = (static_cast<int64_t>(size.cx) * BitsPerPixel(format) + 7) / 8;
    const uint64_t bytes = static_cast<uint64_t>(std::max(scanBytes, 0)) * std::max(size.cy, 0);
    if (!IsBitmapShape(size, format) || scanBytes < rowBytes || bytes > kMostBitmapBytes)
        return nullptr;
    auto surface = std::make_shared<Surface>();
    LayOutBitmap(surface->object, size, format, scanBytes, topDown, bits);
    return surface;
}

}  // namespace

std::shared_ptr<Surface> FindSurface(HSURF handle) {
    return Surfaces().Find(handle);
}

}  // namespace platform::gdi

using namespace platform::gdi;

HBITMAP APIENTRY EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl,
                                 PVOID pvBits) try {
    const bool topDown = fl & BMF_TOPDOWN;
    std::shared_ptr<Surface> surface;
    if (pvBits) {
        surface = BitmapOverCallerMemory(sizl, iFormat, lWidth, topDown, pvBits);
    } else {
        surface = NewBitmap(sizl, iFormat, topDown);
    }
    return surface ? reinterpret_cast<HBITMAP>(AddSurface(std::move(surface))) : nullptr;
}
EXPORT_GUARD(nullptr)

HSURF APIENTRY EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) try {
    if (sizl.cx <= 0 || sizl.cy <= 0)
        return nullptr;
    auto surface = std::make_shared<Surface>();
    surface->object.dhsurf = dhsurf;
    surface->object.sizlBitmap = sizl;
    surface->object.iBitmapFormat = iFormatCompat;
    surface->object.iType = STYPE_DEVICE;
    return AddSurface(std::move(surface));
}
EXPORT_GUARD(nullptr)

BOOL APIENTRY EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks) try {
    const auto surface = FindSurface(hsurf);
    const DHPDEV pdev = FindDevice(hdev);
    if (!surface || !pdev)
        return FALSE;
    surface->object.hdev = hdev;
    surface->object.dhpdev = pdev;
    surface->hooks = flHooks;
    return TRUE;
}
EXPORT_GUARD(FALSE)

SURFOBJ* APIENTRY EngLockSurface(HSURF hsurf) try {
    auto surface = FindSurface(hsurf);
    if (!surface)
        return nullptr;
    SURFOBJ* object = &surface->object;
    Locks& locks = SurfaceLocks();
    std::lock_guard lock(locks.mutex);
    auto& [held, count] = locks.held[object];
    held = std::move(surface);
    ++count;
    return object;
}
EXPORT_GUARD(nullptr)

VOID APIENTRY EngUnlockSurface(SURFOBJ* pso) try {
    Locks& locks = SurfaceLocks();
    std::lock_guard lock(locks.mutex);
    const auto found = locks.held.find(pso);
    if (found != locks.held.end() && --found->second.second == 0)
        locks.held.erase(found);
}
EXPORT_GUARD()

BOOL APIENTRY EngDeleteSurface(HSURF hsurf) try { return Surfaces().Remove(hsurf) ? TRUE : FALSE; }
EXPORT_GUARD(FALSE)
