// The fake driver's graphics library entry: its table of hooks.
#include <platform_extensions.h>

#include "document_output.h"
#include "drawing_hooks.h"
#include "driver_state.h"
#include "pdev_lifecycle.h"

namespace fake_driver {
namespace {

template <typename Function>
PFN Entry(Function function) {
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(function));
}

const DRVFN kFunctions[] = {
    {INDEX_DrvEnablePDEV, Entry(EnablePdev)},
    {INDEX_DrvCompletePDEV, Entry(CompletePdev)},
    {INDEX_DrvResetPDEV, Entry(ResetPdev)},
    {INDEX_DrvDisablePDEV, Entry(DisablePdev)},
    {INDEX_DrvEnableSurface, Entry(EnableSurface)},
    {INDEX_DrvDisableSurface, Entry(DisableSurface)},
    {INDEX_DrvDisableDriver, Entry(DisableDriver)},
    {INDEX_DrvStartDoc, Entry(StartDoc)},
    {INDEX_DrvStartPage, Entry(StartPage)},
    {INDEX_DrvSendPage, Entry(SendPage)},
    {INDEX_DrvEndDoc, Entry(EndDoc)},
    {INDEX_DrvEscape, Entry(Escape)},
    {INDEX_DrvDrawEscape, Entry(DrawEscape)},
    {INDEX_DrvBitBlt, Entry(BitBlt)},
    {INDEX_DrvCopyBits, Entry(CopyBits)},
    {INDEX_DrvStretchBlt, Entry(StretchBlt)},
    {INDEX_DrvTextOut, Entry(TextOut)},
    {INDEX_DrvPaint, Entry(Paint)},
    {INDEX_DrvStrokePath, Entry(StrokePath)},
    {INDEX_DrvFillPath, Entry(FillPath)},
    {INDEX_DrvStrokeAndFillPath, Entry(StrokeAndFillPath)},
    {INDEX_DrvLineTo, Entry(LineTo)},
};

}  // namespace
}  // namespace fake_driver

DLLEXPORT BOOL APIENTRY DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* data) {
    fake_driver::Note("DrvEnableDriver " + fake_driver::Hex(engineVersion));
    if (engineVersion < DDI_DRIVER_VERSION_NT4 || size < sizeof(DRVENABLEDATA))
        return FALSE;
    data->iDriverVersion = DDI_DRIVER_VERSION_NT4;
    data->c = sizeof(fake_driver::kFunctions) / sizeof(fake_driver::kFunctions[0]);
    data->pdrvfn = const_cast<DRVFN*>(fake_driver::kFunctions);
    return TRUE;
}
