#include "pdev.h"

#include <new>

#include <platform_extensions.h>

#include "colour_table_choice.h"
#include "panel_records.h"
#include "side_preparation.h"

namespace {

constexpr SIZE_T kInitialHeapSize = 8192;

}  // namespace

PDEV* ValidPdev(DHPDEV handle) {
    auto* pdev = reinterpret_cast<PDEV*>(handle);
    if (pdev == nullptr || pdev->Signature != kPdevSignature ||
        pdev->EndSignature != kPdevSignature) {
        return nullptr;
    }
    return pdev;
}

PDEV* ValidPdev(const SURFOBJ* surface) {
    return surface != nullptr ? ValidPdev(surface->dhpdev) : nullptr;
}

PDEV* DrawingPdev(const SURFOBJ* surface) {
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    return (pdev->Flags & kAborted) ? nullptr : pdev;
}

PDEV* NewPdev(HANDLE printer) {
    const HANDLE heap = HeapCreate(0, kInitialHeapSize, 0);
    if (heap == nullptr) {
        return nullptr;
    }
    void* memory = HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(PDEV));
    if (memory == nullptr) {
        HeapDestroy(heap);
        return nullptr;
    }
    auto* pdev = new (memory) PDEV{};
    pdev->Heap = heap;
    pdev->Printer = printer;
    return pdev;
}

void FreePdev(PDEV* pdev) {
    ReleaseColourTable(*pdev);
    ReleaseSideBuffers(*pdev);
    DeleteWorkBitmap(*pdev);
    FreeSidePanels(*pdev, CardSide::Front);
    FreeSidePanels(*pdev, CardSide::Back);
    if (pdev->Palette != nullptr) {
        EngDeletePalette(pdev->Palette);
    }
    if (pdev->PrinterDataDefaults != nullptr) {
        GlobalFree(pdev->PrinterDataDefaults);
    }
    HeapDestroy(pdev->Heap);
}
