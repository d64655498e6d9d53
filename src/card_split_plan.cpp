#include "card_split_plan.h"

#include "model_table.h"

namespace {

constexpr SHORT kBothSides = 1;
constexpr SHORT kFullSizeImage = 1;

// The extended-size models print a document of several pages at full size in card pairs,
// whatever the DEVMODE's duplex mode says.
bool PrintsCardPairs(const PrivateDevmode& priv) {
    if (IsExtendedSizeModel(priv.modelCode) && priv.imageSizeMode == kFullSizeImage &&
        priv.documentPageCount > 1) {
        return true;
    }
    return priv.duplexMode == kBothSides;
}

}  // namespace

std::optional<CardSplitPlan> PlanCardSplit(const DriverDevmode* devmode, DWORD pagesInDoc) {
    if (devmode == nullptr || pagesInDoc > kMaxAnnouncedPages)
        return std::nullopt;
    if (PrintsCardPairs(devmode->priv)) {
        if (pagesInDoc <= 2)
            return std::nullopt;
        return CardSplitPlan{true, (pagesInDoc + 1) / 2};
    }
    if (pagesInDoc <= 1 || devmode->dm.dmCopies != 1)
        return std::nullopt;
    return CardSplitPlan{false, pagesInDoc};
}

DWORD PagesOfCardJob(const CardSplitPlan& plan, DWORD pagesInDoc, DWORD index) {
    if (!plan.pairMode)
        return 1;
    const bool lastOfOddCount = index + 1 == plan.cardJobCount && pagesInDoc % 2 == 1;
    return lastOfOddCount ? 1 : 2;
}
