// Which match a side's pixels take for each printer, colour-match mode, film and area choice,
// on a table whose planes each give one recognisable ink.
#include "colour_match.h"

#include <memory>

#include <gtest/gtest.h>

#include "builtin_match.h"
#include "colour_table_choice.h"
#include "model_table.h"

namespace {

constexpr BYTE kRed = 40, kGreen = 80, kBlue = 120;
const Cmy kComplement{215, 175, 135};

// Step 256, two points a side; plane p is (10 + p, 20 + p, 30 + p) everywhere.
std::unique_ptr<ColourTable> FlatPlanes(bool hasPlane4) {
    auto table = std::make_unique<ColourTable>();
    table->step = 256;
    table->points = 2;
    table->hasPlane4 = hasPlane4;
    table->grid.resize(8 * 3 * kOutsidePlanes);
    for (size_t point = 0; point < 8; ++point) {
        for (int plane = 0; plane < kOutsidePlanes; ++plane) {
            for (int colour = 0; colour < 3; ++colour) {
                table->grid[point * 15 + colour * kOutsidePlanes + plane] =
                    static_cast<BYTE>(10 * (colour + 1) + plane);
            }
        }
    }
    return table;
}

Cmy PlaneInk(int plane) {
    return {static_cast<BYTE>(10 + plane), static_cast<BYTE>(20 + plane),
            static_cast<BYTE>(30 + plane)};
}

struct Printer {
    SHORT family;
    SHORT model;
};
constexpr Printer kBaltremPlus{kFamily3, 25};  // E list
constexpr Printer kOsprelPro{kFamily3, 10};
constexpr Printer kBaltrem{kFamily3, 7};  // no colour matching
constexpr Printer kKRange{kFamily1, 1};
constexpr Printer kOsprel{kFamily1, 0};
constexpr Printer kTarvo{kFamily4, 57};

class ColourMatchTest : public ::testing::Test {
protected:
    ColourMatchTest() : pdev_(std::make_unique<PDEV>()), table_(FlatPlanes(true)) {
        pdev_->Colour.adjust = {100, 100, 100};
    }

    SideColourMatch Match(Printer printer, SHORT mode, DWORD film = 0, bool areas = false,
                          const ColourTable* table = nullptr) {
        PrivateDevmode& priv = pdev_->Devmode.priv;
        priv.familyCode = printer.family;
        priv.modelCode = printer.model;
        priv.colourCorrection = mode;
        priv.correctionAreasOn = areas;
        pdev_->Colour.filmManufacturer = film;
        pdev_->Colour.table = table;
        return ColourMatchOf(*pdev_);
    }
    Cmy Ink(const SideColourMatch& match, LONG areaChoice = -1) {
        return MatchColour(match, kRed, kGreen, kBlue, areaChoice);
    }

    std::unique_ptr<PDEV> pdev_;
    std::unique_ptr<ColourTable> table_;
};

TEST_F(ColourMatchTest, CardPrintersTakeTheBuiltInTableOfTheirListForMode3) {
    const SideColourMatch eList = Match(kBaltremPlus, 3, 0, true, table_.get());
    EXPECT_EQ(eList.path, MatchPath::BuiltIn);
    EXPECT_EQ(eList.builtInTable, kEListBuiltInTable);
    EXPECT_EQ(Ink(eList),
              MatchBuiltIn(RgbToHsv(kRed, kGreen, kBlue), kEListBuiltInTable, {100, 100, 100}));
    const SideColourMatch general = Match(kOsprelPro, 3, 2);
    EXPECT_EQ(general.builtInTable, kGeneralBuiltInTable);
    EXPECT_EQ(Match(kKRange, 3).builtInTable, kGeneralBuiltInTable);
}

TEST_F(ColourMatchTest, CardPrintersTakeOutsidePlanesByModeAndFilm) {
    for (SHORT mode = 5; mode <= 8; ++mode) {
        EXPECT_EQ(Ink(Match(kBaltremPlus, mode, 0, false, table_.get())), PlaneInk(mode - 5));
    }
    EXPECT_EQ(Ink(Match(kOsprelPro, 3, kAlternativeFilm, false, table_.get())), PlaneInk(4));
    EXPECT_EQ(Ink(Match(kKRange, 6, 0, false, table_.get())), PlaneInk(1));
}

TEST_F(ColourMatchTest, OtherPrintersAndModesKeepTheComplement) {
    struct Case {
        Printer printer;
        SHORT mode;
    } const cases[] = {
        {kBaltremPlus, 0}, {kBaltremPlus, 1}, {kBaltremPlus, 2}, {kBaltremPlus, 4},
        {kBaltremPlus, 9}, {kBaltrem, 3},     {kBaltrem, 5},     {kOsprel, 5},
        {kTarvo, 0},       {kTarvo, 5},
    };
    for (const Case& test : cases) {
        const SideColourMatch match = Match(test.printer, test.mode, 0, false, table_.get());
        EXPECT_EQ(match.path, MatchPath::Complement) << test.printer.model << " mode " << test.mode;
        EXPECT_EQ(Ink(match), kComplement);
    }
}

// Without a table (none loaded, or a K-Range, which loads none) outside planes are the
// complement, and plane 4 needs a table of the alternative film.
TEST_F(ColourMatchTest, PlanesTheDocumentLacksKeepTheComplement) {
    EXPECT_EQ(Ink(Match(kKRange, 5)), kComplement);
    EXPECT_EQ(Ink(Match(kBaltremPlus, 7)), kComplement);
    const auto standardFilm = FlatPlanes(false);
    EXPECT_EQ(Ink(Match(kBaltremPlus, 3, kAlternativeFilm, false, standardFilm.get())),
              kComplement);
    EXPECT_EQ(Ink(Match(kBaltremPlus, 3, kAlternativeFilm, true, standardFilm.get()), 0),
              kComplement);
}

TEST_F(ColourMatchTest, AreasChooseThePlaneOfTheAreaThatHoldsThePixel) {
    struct Case {
        DWORD film;
        LONG choice;
        Cmy expected;
    } const cases[] = {
        {0, 1, PlaneInk(0)},
        {0, 4, PlaneInk(3)},
        {0, -1, kComplement},  // outside every area
        {0, 0, kComplement},
        {kAlternativeFilm, 0, PlaneInk(4)},
        {kAlternativeFilm, 5, PlaneInk(4)},
        {kAlternativeFilm, 2, PlaneInk(1)},
        {0, 6, kComplement},  // no such plane
        {0, -7, kComplement},
    };
    for (const Case& test : cases) {
        const SideColourMatch match = Match(kOsprelPro, 6, test.film, true, table_.get());
        EXPECT_EQ(match.path, MatchPath::Areas);
        EXPECT_EQ(Ink(match, test.choice), test.expected)
            << "film " << test.film << " choice " << test.choice;
    }
    const auto standardFilm = FlatPlanes(false);
    EXPECT_EQ(Ink(Match(kOsprelPro, 6, 0, true, standardFilm.get()), 5), kComplement);
}

TEST_F(ColourMatchTest, ReverseTransferPrintersRoundTheirPlanesOrAreas) {
    for (SHORT mode = 1; mode <= 4; ++mode) {
        const SideColourMatch match = Match(kTarvo, mode, 0, false, table_.get());
        EXPECT_TRUE(match.rounded);
        EXPECT_EQ(Ink(match), PlaneInk(mode - 1));
    }
    const SideColourMatch areas = Match(kTarvo, 2, 0, true, table_.get());
    EXPECT_EQ(Ink(areas, 3), PlaneInk(2));
    EXPECT_EQ(Ink(areas, 0), kComplement);
    EXPECT_EQ(Ink(areas, -1), kComplement);
}

TEST_F(ColourMatchTest, PercentagesLeaveOutsidePlanesAlone) {
    pdev_->Colour.adjust = {50, 50, 50};
    EXPECT_EQ(Ink(Match(kBaltremPlus, 5, 0, false, table_.get())), PlaneInk(0));
}

}  // namespace
