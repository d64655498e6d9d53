#include "hook_table.h"

#include "hooks.h"

namespace {

// Through the generic function type, which converts to any other without a warning.
template <typename Function>
PFN Entry(Function function) {
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(function));
}

const DRVFN kHooks[] = {
    {INDEX_DrvEnablePDEV, Entry(DrvEnablePDEV)},
    {INDEX_DrvResetPDEV, Entry(DrvResetPDEV)},
    {INDEX_DrvCompletePDEV, Entry(DrvCompletePDEV)},
    {INDEX_DrvDisablePDEV, Entry(DrvDisablePDEV)},
    {INDEX_DrvEnableSurface, Entry(DrvEnableSurface)},
    {INDEX_DrvDisableSurface, Entry(DrvDisableSurface)},
    {INDEX_DrvBitBlt, Entry(DrvBitBlt)},
    {INDEX_DrvStretchBlt, Entry(DrvStretchBlt)},
    {INDEX_DrvCopyBits, Entry(DrvCopyBits)},
    {INDEX_DrvTextOut, Entry(DrvTextOut)},
    {INDEX_DrvSendPage, Entry(DrvSendPage)},
    {INDEX_DrvStrokePath, Entry(DrvStrokePath)},
    {INDEX_DrvFillPath, Entry(DrvFillPath)},
    {INDEX_DrvStrokeAndFillPath, Entry(DrvStrokeAndFillPath)},
    {INDEX_DrvDitherColor, Entry(DrvDitherColor)},
    {INDEX_DrvLineTo, Entry(DrvLineTo)},
    {INDEX_DrvStartPage, Entry(DrvStartPage)},
    {INDEX_DrvPaint, Entry(DrvPaint)},
    {INDEX_DrvEscape, Entry(DrvEscape)},
    {INDEX_DrvDrawEscape, Entry(DrvDrawEscape)},
    {INDEX_DrvEndDoc, Entry(DrvEndDoc)},
    {INDEX_DrvStartDoc, Entry(DrvStartDoc)},
    {INDEX_DrvGetGlyphMode, Entry(DrvGetGlyphMode)},
    {INDEX_DrvFontManagement, Entry(DrvFontManagement)},
};
static_assert(std::size(kHooks) == 24);

}  // namespace

std::span<const DRVFN> DriverHookTable() {
    return kHooks;
}
