// The page surface: a top-down 24-bit bitmap (red in byte 0) on which the engine draws every

#include <platform_extensions.h>
// call that the driver hooks.
#include "hooks.h"
#include "page_geometry.h"

namespace {

constexpr FLONG kPageHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT |
                             HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH |
                             HOOK_LINETO | HOOK_COPYBITS;
static_assert(kPageHooks == 0x5FB);

}  // namespace

HSURF APIENTRY DrvEnableSurface(DHPDEV handle) try {
    PDEV* pdev = ValidPdev(handle);
    if (pdev == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    const SIZEL size = PageSurfaceSize(pdev->Devmode, pdev->PageWidthDots);
    const auto surface =
        reinterpret_cast<HSURF>(EngCreateBitmap(size, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    if (surface == nullptr) {
        return nullptr;
    }
    if (!EngAssociateSurface(surface, pdev->EngineDevice, kPageHooks)) {
        EngDeleteSurface(surface);
        return nullptr;
    }
    pdev->PageSurface = surface;
    return surface;
}
EXPORT_GUARD(nullptr)

VOID APIENTRY DrvDisableSurface(DHPDEV handle) try {
    PDEV* pdev = ValidPdev(handle);
    if (pdev == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    EngDeleteSurface(pdev->PageSurface);
    pdev->PageSurface = nullptr;
}
EXPORT_GUARD()
