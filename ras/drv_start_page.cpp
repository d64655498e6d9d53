// The start of a page: one page is one side of a card.

#include <cstring>

#include <platform_extensions.h>

#include "hooks.h"
#include "mag_tracks.h"
#include "model_table.h"
#include "resin_mode.h"
#include "side_preparation.h"
#include "side_settings.h"

namespace {

constexpr SHORT kBothSides = 1;
constexpr SHORT kBackOnly = 2;

// Two-sided cards are fronts on odd pages and backs on even ones.
CardSide SideOfPage(const PDEV& pdev) {
    switch (pdev.Devmode.priv.duplexMode) {
        case kBothSides:
            return pdev.PageCount % 2 == 1 ? CardSide::Front : CardSide::Back;
        case kBackOnly:
            return CardSide::Back;
        default:
            return CardSide::Front;
    }
}

constexpr SHORT kLineDots = 642;
constexpr SHORT kTarvoLineDots = 1036;
constexpr SHORT kTarvoLineCount = 664;

// A printhead line runs across the card's short side; a side has one line per dot of its
// length.
void SetPrintheadLines(PDEV& pdev) {
    const bool tarvo = pdev.Devmode.priv.familyCode == kFamily4;
    pdev.LineDots = tarvo ? kTarvoLineDots : kLineDots;
    pdev.LineCount = tarvo ? kTarvoLineCount : pdev.PageWidthDots;
}

}  // namespace

BOOL APIENTRY DrvStartPage(SURFOBJ* surface) try {
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    if (pdev->Devmode.dm.dmDriverExtra != kPrivateDevmodeSize || (pdev->Flags & kAborted)) {
        return FALSE;
    }
    if (pdev->PassThrough || (pdev->Flags & kPageStarted)) {
        return TRUE;
    }
    if (surface->pvBits == nullptr) {
        return FALSE;
    }
    std::memset(surface->pvBits, 0xFF, surface->cjBits);
    pdev->MagTextLineY = kNoMagTextLine;
    pdev->PageCount += 1;
    SetPrintheadLines(*pdev);
    const CardSide side = SideOfPage(*pdev);
    if (side == CardSide::Front || pdev->Devmode.priv.duplexMode != kBothSides) {
        SetupMagTracks(*pdev);
    }
    pdev->ResinMode = EffectiveResinMode(*pdev, side);
    TakeSideSettings(*pdev, side);
    if (!CreateWorkBitmap(*pdev) || !PrepareSide(*pdev, *surface)) {
        return FALSE;
    }
    pdev->Flags |= kPageStarted;
    return TRUE;
}
EXPORT_GUARD(FALSE)
