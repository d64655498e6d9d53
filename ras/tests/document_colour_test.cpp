// The colour-match table and adjustment percentages of documents on printer DCs of the
// installed driver: the package's table files in the driver directory, the film of the
// printer, a table file replaced between documents, tables that do not load, and the user's
// "CAdjust", "MAdjust" and "YAdjust".
#include <gtest/gtest.h>

#include <platform_extensions.h>

#include "builtin_match.h"
#include "card_page.h"
#include "colour_match.h"
#include "colour_table.h"
#include "outside_match.h"
#include "printer_values.h"
#include "test_colour_tables.h"
#include "test_printer.h"
#include "user_settings_key.h"

namespace {

constexpr char16_t kEListDriver[] = u"Corvanta Baltrem+ (V2)";  // family 3, model 25
constexpr char16_t kEListFile[] = u"CVAIEX.dll";

// Outside plane 0 without areas.
DriverDevmode Devmode() {
    DriverDevmode devmode = CardDevmode(kEListDriver, kCardPrinter);
    devmode.priv.colourCorrection = 5;
    return devmode;
}

class DocumentColourTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestClock();
        InstallCardPrinter(kCardPrinter, kEListDriver);
    }
    void TearDown() override {
        EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kCardPrinter, 60000));
    }

    static std::u16string DriverFile(const char16_t* name) {
        WCHAR directory[MAX_PATH];
        DWORD needed = 0;
        EXPECT_TRUE(GetPrinterDriverDirectoryW(
            nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory), sizeof(directory), &needed));
        return std::u16string(directory) + u"\\3\\" + name;
    }
    static void SetFilm(DWORD film) {
        const HANDLE printer = testing_support::OpenTestPrinter(kCardPrinter, PRINTER_ALL_ACCESS);
        WriteDword(printer, u"ES_FilmManufacturer", film);
        ClosePrinter(printer);
    }
};

// The generated files give each plane's full ink at black and none at white: CVAIEX cyan 232,
// magenta 244, yellow 255; CVAIEY (the alternative film, with plane 4) 220, 236, 248.
TEST_F(DocumentColourTest, TheInstalledTableOfThePrinterAndFilmLoadsAtTheStart) {
    {
        CardPage card(Devmode());
        const ColourTable* table = card.Pdev()->Colour.table;
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->step, 4);
        EXPECT_EQ(table->points, 65);
        EXPECT_FALSE(table->HasPlane(kPlane4));
        EXPECT_EQ(table->At(0, 0, 0, 0), (Cmy{232, 244, 255}));
        EXPECT_EQ(table->At(0, 64, 64, 64), (Cmy{0, 0, 0}));
    }
    SetFilm(4);
    CardPage card(Devmode());
    const ColourTable* table = card.Pdev()->Colour.table;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(card.Pdev()->Colour.filmManufacturer, 4u);
    EXPECT_TRUE(table->HasPlane(kPlane4));
    EXPECT_EQ(table->At(0, 0, 0, 0), (Cmy{220, 236, 248}));
}

// A document renders with the table it started with; the file replaced in the meantime
// reaches the documents that start afterwards. Grid point (1, 1, 1) of plane 0 is
// (3, 2, 1) plus the file's lift.
TEST_F(DocumentColourTest, EachDocumentKeepsTheTableItStartedWith) {
    WriteLinearTable(DriverFile(kEListFile), 8, false);
    CardPage first(Devmode());
    WriteLinearTable(DriverFile(kEListFile), 16, false, 5);
    CardPage second(Devmode());
    ASSERT_NE(first.Pdev()->Colour.table, nullptr);
    ASSERT_NE(second.Pdev()->Colour.table, nullptr);
    EXPECT_EQ(first.Pdev()->Colour.table->step, 8);
    EXPECT_EQ(first.Pdev()->Colour.table->At(0, 1, 1, 1), (Cmy{3, 2, 1}));
    EXPECT_EQ(second.Pdev()->Colour.table->step, 16);
    EXPECT_EQ(second.Pdev()->Colour.table->At(0, 1, 1, 1), (Cmy{8, 7, 6}));
    // Between grid points of the second table: 8 + 3 x 15/16 truncated.
    EXPECT_EQ(MatchColour(ColourMatchOf(*second.Pdev()), 31, 16, 16, -1), (Cmy{10, 7, 6}));
}

TEST_F(DocumentColourTest, ANewPdevInTheDocumentTakesOverItsTable) {
    DriverDevmode devmode = Devmode();
    CardPage card(devmode);
    const ColourTable* table = card.Pdev()->Colour.table;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(EndPage(card.Dc()), 1);
    ASSERT_NE(ResetDCW(card.Dc(), &devmode.dm), nullptr);
    ASSERT_GT(StartPage(card.Dc()), 0);
    EXPECT_EQ(card.Pdev()->Colour.table, table);
    EXPECT_EQ(card.Pdev()->Colour.table->At(0, 0, 0, 0), (Cmy{232, 244, 255}));
}

// Without a console session to tell, the document goes on; its pixels keep the complement.
TEST_F(DocumentColourTest, ADocumentWhoseTableDoesNotLoadKeepsTheComplement) {
    const std::string damaged = "not a table";
    const std::u16string file = DriverFile(kEListFile);
    WriteTestFile(file, {reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()});
    {
        CardPage card(Devmode());
        EXPECT_EQ(card.Pdev()->Colour.table, nullptr);
        EXPECT_EQ(MatchColour(ColourMatchOf(*card.Pdev()), 40, 80, 120, -1), (Cmy{215, 175, 135}));
    }
    ASSERT_TRUE(DeleteFileW(file.c_str()));
    CardPage card(Devmode());
    EXPECT_EQ(card.Pdev()->Colour.table, nullptr);
}

void SetUserPercentage(const WCHAR* name, std::optional<DWORD> value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kUserSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (value) {
        EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value),
                                 sizeof(DWORD)),
                  ERROR_SUCCESS);
    } else {
        EXPECT_EQ(RegDeleteValueW(key, name), ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

ColourPercentages DocumentPercentages() {
    CardPage card(Devmode());
    return card.Pdev()->Colour.adjust;
}

bool operator==(const ColourPercentages& a, const ColourPercentages& b) {
    return a.cyan == b.cyan && a.magenta == b.magenta && a.yellow == b.yellow;
}

// Black through the built-in tables is cyan 202, magenta 233, yellow 255 before the
// percentages.
TEST_F(DocumentColourTest, UserPercentagesScaleTheBuiltInInkAndCarryOverWhenMissingOrZero) {
    EXPECT_TRUE((DocumentPercentages() == ColourPercentages{100, 100, 100}));
    SetUserPercentage(u"CAdjust", 50);
    CardPage halfCyan(Devmode());
    const ColourPercentages adjust = halfCyan.Pdev()->Colour.adjust;
    EXPECT_TRUE((adjust == ColourPercentages{50, 100, 100}));
    EXPECT_EQ(MatchBuiltIn(RgbToHsv(0, 0, 0), kEListBuiltInTable, adjust), (Cmy{101, 233, 255}));

    SetUserPercentage(u"CAdjust", 0);
    SetUserPercentage(u"MAdjust", 25);
    EXPECT_TRUE((DocumentPercentages() == ColourPercentages{50, 25, 100}));
    SetUserPercentage(u"MAdjust", std::nullopt);
    EXPECT_TRUE((DocumentPercentages() == ColourPercentages{50, 25, 100}));
    // The open document keeps the percentages it started with.
    EXPECT_TRUE((halfCyan.Pdev()->Colour.adjust == ColourPercentages{50, 100, 100}));
}

}  // namespace
