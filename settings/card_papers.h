// The card papers and paper bins that each model offers, with the ids of their names in the
// language module.
#pragma once

#include <span>

#include <windows.h>

struct CardPaper {
    WORD code;
    UINT nameId;
    LONG width;   // tenths of a millimetre
    LONG length;  // tenths of a millimetre
};

struct CardBin {
    WORD code;
    UINT nameId;
};

// The papers of a model, in the order they are listed; none for unassigned model codes.
std::span<const CardPaper> CardPapersOfModel(int modelCode);
// True when `paperCode` is one of the model's papers.
bool IsCardPaperOfModel(int modelCode, int paperCode);

// The bins of a model: the hopper, and the hand feed except in family 4.
std::span<const CardBin> CardBinsOfModel(int modelCode);
