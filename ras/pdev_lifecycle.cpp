// Making, completing and ending a PDEV.
#include <algorithm>
#include <cstring>

#include <platform_extensions.h>

#include "gdi_info.h"
#include "hooks.h"
#include "match_devmode_form.h"
#include "output_buffer.h"
#include "pdev_devmode.h"
#include "printer_remote.h"

namespace {

constexpr WCHAR kOwnModuleName[] = u"cvau.dll";

BOOL KeepHalftoneInfo(PDEV& pdev) {
    pdev.HalftoneInfo = static_cast<HalftoneRecord*>(
        HeapAlloc(pdev.Heap, HEAP_ZERO_MEMORY, sizeof(HalftoneRecord)));
    return pdev.HalftoneInfo != nullptr;
}

void KeepPageGeometry(PDEV& pdev, const PageGeometry& page) {
    pdev.PageWidthDots = static_cast<SHORT>(page.width);
    pdev.PageHeightDots = static_cast<SHORT>(page.height);
    pdev.PrintableWidthDots = static_cast<SHORT>(page.printableWidth);
    pdev.PrintableHeightDots = static_cast<SHORT>(page.printableHeight);
    pdev.PrintableOffsetX = static_cast<SHORT>(page.offsetX);
    pdev.PrintableOffsetY = static_cast<SHORT>(page.offsetY);
}

// Copies at most `size` bytes of the record into the engine's buffer.
template <typename Record>
void CopyForEngine(const Record& record, void* buffer, ULONG size) {
    std::memcpy(buffer, &record, std::min<size_t>(size, sizeof(Record)));
}

BOOL SetUpPdev(PDEV& pdev, const DEVMODEW* devmode, const WCHAR* deviceName, ULONG gdiInfoSize,
               ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo) {
    pdev.ModuleHandle = GetModuleHandleW(kOwnModuleName);
    if (pdev.ModuleHandle == nullptr) {
        return FALSE;
    }
    ResetOutputBuffer(pdev);
    if (!KeepHalftoneInfo(pdev) || !BuildPdevDevmode(pdev, devmode, deviceName)) {
        return FALSE;
    }
    ApplySideOrientation(pdev.Devmode);
    MatchDevmodeForm(pdev.Printer, &pdev.Devmode.dm, sizeof(pdev.Devmode), nullptr);
    pdev.CopyCount = pdev.Devmode.dm.dmCopies;
    pdev.PageCount = 0;
    const std::optional<PageGeometry> page = PageGeometryOf(pdev.Devmode);
    if (!page) {
        return FALSE;
    }
    KeepPageGeometry(pdev, *page);
    CopyForEngine(BuildGdiInfo(pdev.Devmode, *page, pdev.Printer), gdiInfo, gdiInfoSize);
    TakeColourAdjustment(pdev);
    pdev.RemotePrinter = IsPrinterRemote(pdev.Printer);
    DEVINFO info;
    if (!FillDevInfo(pdev, info)) {
        return FALSE;
    }
    CopyForEngine(info, devInfo, devInfoSize);
    return TRUE;
}

}  // namespace

DHPDEV APIENTRY DrvEnablePDEV(DEVMODEW* devmode, LPWSTR, ULONG patternCount, HSURF* patterns,
                              ULONG gdiInfoSize, ULONG* gdiInfo, ULONG devInfoSize,
                              DEVINFO* devInfo, HDEV, LPWSTR deviceName, HANDLE printer) try {
    PDEV* pdev = NewPdev(printer);
    if (pdev == nullptr) {
        return nullptr;
    }
    if (!SetUpPdev(*pdev, devmode, deviceName, gdiInfoSize, gdiInfo, devInfoSize, devInfo)) {
        FreePdev(pdev);
        return nullptr;
    }
    if (patterns != nullptr) {
        std::fill_n(patterns, patternCount, nullptr);
    }
    return reinterpret_cast<DHPDEV>(pdev);
}
EXPORT_GUARD(nullptr)

VOID APIENTRY DrvCompletePDEV(DHPDEV handle, HDEV device) try {
    PDEV* pdev = ValidPdev(handle);
    if (pdev == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    pdev->EngineDevice = device;
}
EXPORT_GUARD()

VOID APIENTRY DrvDisablePDEV(DHPDEV handle) try {
    PDEV* pdev = ValidPdev(handle);
    if (pdev == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    FreePdev(pdev);
}
EXPORT_GUARD()
