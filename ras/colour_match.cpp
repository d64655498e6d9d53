#include "colour_match.h"

#include "builtin_match.h"
#include "colour_table_choice.h"
#include "model_table.h"
#include "outside_match.h"

namespace {

constexpr SHORT kBuiltInMode = 3;
constexpr SHORT kFirstOutsideMode = 5;
constexpr SHORT kLastOutsideMode = 8;
constexpr SHORT kFirstReverseTransferMode = 1;
constexpr SHORT kLastReverseTransferMode = 4;

bool MatchesCardColours(const PrivateDevmode& priv) {
    const bool printer =
        (priv.familyCode == kFamily1 && priv.modelCode == 1) || IsColourMatchedCardModel(priv);
    const SHORT mode = priv.colourCorrection;
    return printer &&
           (mode == kBuiltInMode || (mode >= kFirstOutsideMode && mode <= kLastOutsideMode));
}

bool MatchesReverseTransferColours(const PrivateDevmode& priv) {
    return priv.familyCode == kFamily4 && priv.colourCorrection >= kFirstReverseTransferMode &&
           priv.colourCorrection <= kLastReverseTransferMode;
}

// The outside path: the areas when they are on, else the plane, when the table has it.
void ChooseOutsidePath(const PrivateDevmode& priv, int plane, SideColourMatch& match) {
    if (priv.correctionAreasOn) {
        match.path = MatchPath::Areas;
    } else if (match.table != nullptr && match.table->HasPlane(plane)) {
        match.path = MatchPath::Plane;
        match.plane = plane;
    }
}

int AreaPlane(const SideColourMatch& match, LONG areaChoice) {
    if (areaChoice == 0 && match.filmManufacturer == kAlternativeFilm) {
        return kPlane4;
    }
    return static_cast<int>(areaChoice) - 1;
}

Cmy MatchPlane(const SideColourMatch& match, int plane, BYTE red, BYTE green, BYTE blue) {
    return match.rounded ? MatchOutsideRounded(*match.table, plane, red, green, blue)
                         : MatchOutside(*match.table, plane, red, green, blue);
}

}  // namespace

SideColourMatch ColourMatchOf(const PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    SideColourMatch match{MatchPath::Complement, 0,     nullptr,
                          pdev.Colour.table,     false, pdev.Colour.filmManufacturer,
                          pdev.Colour.adjust};
    if (MatchesReverseTransferColours(priv)) {
        match.rounded = true;
        ChooseOutsidePath(priv, priv.colourCorrection - kFirstReverseTransferMode, match);
    } else if (MatchesCardColours(priv)) {
        if (priv.colourCorrection == kBuiltInMode && match.filmManufacturer != kAlternativeFilm) {
            match.path = MatchPath::BuiltIn;
            match.builtInTable = IsEListModel(priv) ? kEListBuiltInTable : kGeneralBuiltInTable;
        } else {
            const int plane = priv.colourCorrection == kBuiltInMode
                                  ? kPlane4
                                  : priv.colourCorrection - kFirstOutsideMode;
            ChooseOutsidePath(priv, plane, match);
        }
    }
    return match;
}

Cmy MatchColour(const SideColourMatch& match, BYTE red, BYTE green, BYTE blue, LONG areaChoice) {
    switch (match.path) {
        case MatchPath::BuiltIn:
            return MatchBuiltIn(RgbToHsv(red, green, blue), match.builtInTable, match.adjust);
        case MatchPath::Plane:
            return MatchPlane(match, match.plane, red, green, blue);
        case MatchPath::Areas: {
            const int plane = AreaPlane(match, areaChoice);
            if (match.table != nullptr && match.table->HasPlane(plane)) {
                return MatchPlane(match, plane, red, green, blue);
            }
            return Complement(red, green, blue);
        }
        default:
            return Complement(red, green, blue);
    }
}
