#include "card_papers.h"

#include <algorithm>

#include "model_table.h"

namespace {

constexpr CardPaper kFamilyOneModel0Papers[] = {
    {257, 10330, 544, 860},
    {258, 10320, 544, 860},
};

constexpr CardPaper kFamilyOneModel1Papers[] = {
    {261, 10300, 544, 860},  {256, 10354, 0, 0},      {262, 10350, 544, 1016},
    {263, 10351, 544, 1524}, {264, 10352, 544, 2032}, {265, 10353, 544, 3048},
};

constexpr CardPaper kExtendedSizePapers[] = {
    {266, 10553, 544, 860},  {267, 10554, 544, 860},  {268, 10555, 544, 860},  {256, 10556, 0, 0},
    {271, 10557, 544, 1090}, {272, 10558, 544, 1280}, {273, 10559, 544, 1400},
};

constexpr CardPaper kTarvoPapers[] = {
    {261, 10300, 562, 877},
};

constexpr CardPaper kCardPrinterPapers[] = {
    {261, 10300, 544, 860},
    {260, 10310, 544, 860},
    {258, 10320, 544, 860},
};

constexpr CardBin kHopperOnly[] = {{7, 10220}};
constexpr CardBin kHopperAndHandFeed[] = {{7, 10220}, {4, 10230}};

}  // namespace

std::span<const CardPaper> CardPapersOfModel(int modelCode) {
    if (!IsAssignedModelCode(modelCode)) {
        return {};
    }
    if (modelCode == 0) {
        return kFamilyOneModel0Papers;
    }
    if (modelCode == 1) {
        return kFamilyOneModel1Papers;
    }
    if (IsExtendedSizeModel(modelCode)) {
        return kExtendedSizePapers;
    }
    return IsTarvoModel(modelCode) ? std::span<const CardPaper>(kTarvoPapers) : kCardPrinterPapers;
}

bool IsCardPaperOfModel(int modelCode, int paperCode) {
    const std::span<const CardPaper> papers = CardPapersOfModel(modelCode);
    return std::any_of(papers.begin(), papers.end(),
                       [paperCode](const CardPaper& paper) { return paper.code == paperCode; });
}

std::span<const CardBin> CardBinsOfModel(int modelCode) {
    return IsTarvoModel(modelCode) ? std::span<const CardBin>(kHopperOnly) : kHopperAndHandFeed;
}
