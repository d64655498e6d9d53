#include "pdev_devmode.h"

#include "devmode_defaults.h"
#include "devmode_merge.h"
#include "name_fields.h"
#include "printer_info.h"

namespace {

constexpr SHORT kPortraitSide = 1;

struct OrientedPaper {
    SHORT orientation;
    SHORT width;
    SHORT length;
};
constexpr OrientedPaper kPortraitPaper{DMORIENT_PORTRAIT, 648, 1016};
constexpr OrientedPaper kLandscapePaper{DMORIENT_LANDSCAPE, 1016, 648};

BOOL KeepPrinterDataDefaults(PDEV& pdev) {
    auto* record =
        static_cast<PrinterDataRecord*>(GlobalAlloc(GMEM_FIXED, sizeof(PrinterDataRecord)));
    if (record == nullptr) {
        return FALSE;
    }
    *record = NewPrinterDataRecord();
    pdev.PrinterDataDefaults = record;
    return TRUE;
}

size_t DevmodeBytes(const DEVMODEW* devmode) {
    return devmode != nullptr ? size_t{devmode->dmSize} + devmode->dmDriverExtra : 0;
}

}  // namespace

BOOL BuildPdevDevmode(PDEV& pdev, const DEVMODEW* caller, const WCHAR* deviceName) {
    pdev.Flags = 0;
    pdev.Signature = kPdevSignature;
    pdev.EndSignature = kPdevSignature;
    if (!KeepPrinterDataDefaults(pdev)) {
        return FALSE;
    }
    const InfoBlock<PRINTER_INFO_2W> info = GetPrinterInfo2(pdev.Printer);
    BuildDefaultDevmode(pdev.Devmode, info ? info->pDriverName : deviceName);
    if (!MergeDevmode(pdev.Devmode, caller, DevmodeBytes(caller))) {
        return FALSE;
    }
    // After the merge has accepted the caller's size; the merge keeps the device name.
    if (caller != nullptr) {
        CopyWideName32(pdev.Devmode.dm.dmDeviceName, caller->dmDeviceName);
    }
    return TRUE;
}

void ApplySideOrientation(DriverDevmode& devmode) {
    if (devmode.priv.appDeterminesOrientation != 0) {
        return;
    }
    const OrientedPaper& paper =
        devmode.priv.front.sideOrientation == kPortraitSide ? kPortraitPaper : kLandscapePaper;
    devmode.dm.dmOrientation = paper.orientation;
    devmode.dm.dmPaperWidth = paper.width;
    devmode.dm.dmPaperLength = paper.length;
}

void TakeColourAdjustment(PDEV& pdev) {
    pdev.HalftoneInfo->colorAdjustment = pdev.Devmode.priv.colourAdjustment;
}
