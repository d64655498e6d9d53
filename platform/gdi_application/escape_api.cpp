// Escapes to the printer driver: ExtEscape and Escape reach DrvEscape after the
// DOCUMENTEVENT_ESCAPE event, DrawEscape reaches DrvDrawEscape. Memory DCs have no escapes.
#include <platform_extensions.h>
#include <winddiui.h>
#include <windows.h>

#include "gdi_application/device_context.h"
#include "gdi_application/drawing_clip.h"
#include "gdi_engine/rect_math.h"

using namespace platform::gdi;

namespace {

// An information context has no page surface: the driver gets one that names its PDEV.
SURFOBJ StandInSurface(const Pdev& pdev) {
    SURFOBJ surface{};
    surface.dhpdev = pdev.handle;
    surface.hdev = pdev.device;
    surface.iType = STYPE_DEVICE;
    surface.sizlBitmap = {static_cast<LONG>(pdev.gdiInfo.ulHorzRes),
                          static_cast<LONG>(pdev.gdiInfo.ulVertRes)};
    return surface;
}

std::shared_ptr<DeviceContext> PrinterDcOf(HDC hdc) {
    auto dc = FindDc(hdc);
    if (dc && !dc->IsPrinter())
        return platform::Fail(ERROR_NOT_SUPPORTED, nullptr);
    return dc;
}

}  // namespace

int ExtEscape(HDC hdc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output) try {
    const auto dc = PrinterDcOf(hdc);
    if (!dc)
        return 0;
    if (inputSize < 0 || outputSize < 0 || (inputSize > 0 && !input) ||
        (outputSize > 0 && !output)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    PrinterDevice& device = *dc->printer;
    auto* in = const_cast<char*>(input);
    DOCEVENT_ESCAPE event{escape, inputSize, in};
    device.SendEvent(hdc, DOCUMENTEVENT_ESCAPE, sizeof(event), &event,
                     static_cast<ULONG>(outputSize), output);
    SURFOBJ standIn = StandInSurface(device.pdev);
    SURFOBJ* surface = device.pdev.surface ? &device.pdev.surface->object : &standIn;
    return static_cast<int>(device.driver->CallOr<PFN_DrvEscape>(
        INDEX_DrvEscape, ULONG{0}, surface, static_cast<ULONG>(escape),
        static_cast<ULONG>(inputSize), static_cast<PVOID>(in), static_cast<ULONG>(outputSize),
        static_cast<PVOID>(output)));
}
EXPORT_GUARD(-1)

int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, LPVOID output) try {
    return ExtEscape(hdc, escape, inputSize, input, 0, static_cast<LPSTR>(output));
}
EXPORT_GUARD(-1)

int DrawEscape(HDC hdc, int escape, int inputSize, LPCSTR input) try {
    const auto dc = PrinterDcOf(hdc);
    if (!dc)
        return 0;
    if (inputSize < 0 || (inputSize > 0 && !input))
        return platform::Fail(ERROR_INVALID_PARAMETER, -1);
    PrinterDevice& device = *dc->printer;
    if (!device.pdev.surface)
        return platform::Fail(ERROR_NOT_SUPPORTED, 0);
    SURFOBJ* surface = &device.pdev.surface->object;
    RECTL bounds = SurfaceRect(*surface);
    auto clip = ClipFor(*dc, bounds);
    return static_cast<int>(device.driver->CallOr<PFN_DrvDrawEscape>(
        INDEX_DrvDrawEscape, ULONG{0}, surface, static_cast<ULONG>(escape),
        clip ? static_cast<CLIPOBJ*>(&*clip) : nullptr, &bounds, static_cast<ULONG>(inputSize),
        static_cast<PVOID>(const_cast<char*>(input))));
}
EXPORT_GUARD(-1)
