// Drawing calls on a printer DC: each reaches the test card driver's hook, which draws through
// the engine, and the pixels land on the driver's 24-bit page (red in byte 0).
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "fake_driver_printer.h"
#include "gdi_application/page_capture.h"
#include "gdi_engine/pixel_access.h"
#include "temp_root.h"

using testing_support::FakeDriverPrinter;
using Lines = std::vector<std::string>;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A page of a document on the test printer, open for drawing.
class PageDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        hdc = printer.CreateDc();
        ASSERT_NE(hdc, nullptr);
        const DOCINFOW document{sizeof(DOCINFOW), u"Card", nullptr, nullptr, 0};
        jobId = StartDocW(hdc, &document);
        ASSERT_GT(jobId, 0);
        ASSERT_GT(StartPage(hdc), 0);
        page = platform::gdi::PageSurfaceOf(hdc);
        ASSERT_NE(page, nullptr);
        printer.Driver().clearJournal();
    }

    void TearDown() override {
        EndPage(hdc);
        EndDoc(hdc);
        DeleteDC(hdc);
    }

    // The page's pixel values are COLORREFs: the driver's palette is PAL_RGB.
    COLORREF At(LONG x, LONG y) const { return platform::gdi::ReadPixel(*page, x, y); }

    std::set<std::pair<LONG, LONG>> PixelsNot(COLORREF color) const {
        std::set<std::pair<LONG, LONG>> pixels;
        for (LONG y = 0; y < page->sizlBitmap.cy; ++y) {
            for (LONG x = 0; x < page->sizlBitmap.cx; ++x) {
                if (At(x, y) != color)
                    pixels.insert({x, y});
            }
        }
        return pixels;
    }

    FakeDriverPrinter printer;
    HDC hdc = nullptr;
    int jobId = 0;
    const SURFOBJ* page = nullptr;
};

BITMAPINFO Header(LONG width, LONG height, WORD bitCount) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, bitCount, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

}  // namespace

TEST_F(PageDrawing, FilledRectangleLandsInRedGreenBlueByteOrder) {
    SelectObject(hdc, GetStockObject(NULL_PEN));
    const HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(hdc, red);
    ASSERT_TRUE(Rectangle(hdc, 10, 20, 30, 40));

    EXPECT_EQ(printer.JournalOf({"Drv"}), Lines{"DrvFillPath"});
    // Without a pen the fill leaves out the right and bottom edge, as on the system.
    EXPECT_EQ(PixelsNot(kWhite).size(), 19u * 19u);
    EXPECT_EQ(At(10, 20), kRed);
    EXPECT_EQ(At(28, 38), kRed);
    EXPECT_EQ(At(29, 38), kWhite);
    const auto* row = static_cast<const BYTE*>(page->pvScan0) + 20 * page->lDelta;
    EXPECT_EQ(row[10 * 3], 0xFF);
    EXPECT_EQ(row[10 * 3 + 1], 0x00);
    EXPECT_EQ(row[10 * 3 + 2], 0x00);
    DeleteObject(red);
}

TEST_F(PageDrawing, RectangleOutlineRunsThroughItsEdgePixels) {
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    ASSERT_TRUE(Rectangle(hdc, 10, 20, 30, 40));
    EXPECT_EQ(printer.JournalOf({"Drv"}), Lines{"DrvStrokePath geometric=0"});
    for (const auto& [x, y] : {std::pair{10, 20}, {29, 20}, {29, 39}, {10, 39}})
        EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(At(30, 20), kWhite);
    EXPECT_EQ(At(20, 30), kWhite);
    EXPECT_EQ(PixelsNot(kWhite).size(), 4u * 19u);
}

TEST_F(PageDrawing, CosmeticLinesGoToDrvLineToAndWideOnesToDrvStrokePath) {
    MoveToEx(hdc, 10, 50, nullptr);
    ASSERT_TRUE(LineTo(hdc, 60, 50));
    POINT position{};
    GetCurrentPositionEx(hdc, &position);
    EXPECT_EQ(position.x, 60);
    EXPECT_EQ(At(10, 50), kBlack);
    EXPECT_EQ(At(59, 50), kBlack);
    EXPECT_EQ(At(60, 50), kWhite);
    EXPECT_EQ(PixelsNot(kWhite).size(), 50u);

    const HPEN wide = CreatePen(PS_SOLID, 5, kBlue);
    SelectObject(hdc, wide);
    MoveToEx(hdc, 10, 80, nullptr);
    ASSERT_TRUE(LineTo(hdc, 60, 80));
    EXPECT_EQ(At(35, 78), kBlue);
    EXPECT_EQ(At(35, 82), kBlue);
    EXPECT_EQ(At(35, 84), kWhite);
    EXPECT_EQ(printer.JournalOf({"Drv"}),
              (Lines{"DrvLineTo 10,50 60,50", "DrvStrokePath geometric=1"}));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

// The test printer has 12 pixels a style unit: a dash of 6 units and a gap of 2.
TEST_F(PageDrawing, PrinterDashesScaleTheBasePatternByItsStyleStep) {
    const HPEN dashed = CreatePen(PS_DASH, 1, kBlack);
    SelectObject(hdc, dashed);
    SetBkColor(hdc, kGreen);
    MoveToEx(hdc, 0, 1, nullptr);
    ASSERT_TRUE(LineTo(hdc, 110, 1));
    EXPECT_EQ(printer.JournalOf({"Drv"}),
              (Lines{"DrvStrokePath geometric=0", "DrvStrokePath geometric=0"}));
    for (LONG x = 0; x < 110; ++x)
        ASSERT_EQ(At(x, 1), x >= 72 && x < 96 ? kGreen : kBlack) << x;
    EXPECT_EQ(At(110, 1), kWhite);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(dashed);
}

TEST_F(PageDrawing, TextGlyphsStayInsideTheTextExtentInTheTextColour) {
    const HFONT font =
        CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
    SelectObject(hdc, font);
    SetTextColor(hdc, kBlue);
    SetBkMode(hdc, TRANSPARENT);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(hdc, u"HI", 2, &extent));
    ASSERT_TRUE(TextOutW(hdc, 10, 100, u"HI", 2));

    EXPECT_EQ(printer.JournalOf({"Drv"}), Lines{"DrvTextOut glyphs=2 fore=FF0000 opaque=0"});
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(hdc, &metrics));
    EXPECT_EQ(metrics.tmHeight, extent.cy);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
    const auto inked = PixelsNot(kWhite);
    EXPECT_GT(inked.size(), 40u);
    for (const auto& [x, y] : inked) {
        EXPECT_TRUE(x >= 10 && x < 10 + extent.cx && y >= 100 && y < 100 + extent.cy)
            << x << "," << y;
        EXPECT_EQ(At(x, y), kBlue);
    }
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(PageDrawing, OpaqueTextFillsTheCharacterCellsWithTheBackgroundColour) {
    const HFONT font =
        CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
    SelectObject(hdc, font);
    SetBkColor(hdc, kGreen);
    SIZE extent{};
    GetTextExtentPoint32W(hdc, u"HI", 2, &extent);
    ASSERT_TRUE(TextOutW(hdc, 10, 100, u"HI", 2));
    EXPECT_EQ(printer.JournalOf({"Drv"}), Lines{"DrvTextOut glyphs=2 fore=0 opaque=1"});
    EXPECT_EQ(At(10, 100), kGreen);
    EXPECT_EQ(At(10 + extent.cx - 1, 100 + extent.cy - 1), kGreen);
    EXPECT_EQ(At(10 + extent.cx, 100), kWhite);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(PageDrawing, ClippedOpaqueTextStaysInItsRectangle) {
    const HFONT font =
        CreateFontW(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
    SelectObject(hdc, font);
    SetBkColor(hdc, kGreen);
    SetBkMode(hdc, TRANSPARENT);
    const RECT rect{20, 60, 40, 80};
    const INT advances[] = {30, 30};
    ASSERT_TRUE(ExtTextOutW(hdc, 10, 50, ETO_OPAQUE | ETO_CLIPPED, &rect, u"WW", 2, advances));
    EXPECT_EQ(printer.JournalOf({"Drv"}), Lines{"DrvTextOut glyphs=2 fore=0 opaque=1"});
    const auto drawn = PixelsNot(kWhite);
    EXPECT_EQ(drawn.size(), 20u * 20u);
    EXPECT_EQ(*drawn.begin(), std::make_pair(LONG{20}, LONG{60}));
    EXPECT_EQ(*drawn.rbegin(), std::make_pair(LONG{39}, LONG{79}));
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(PageDrawing, GlyphIndexTextReachesTheDriverAsIndicesAndDrawsTheSameGlyphs) {
    const HFONT font =
        CreateFontW(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
    SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    ASSERT_TRUE(TextOutW(hdc, 10, 100, u"HI", 2));
    const Lines characters = printer.JournalOf({"String"});
    ASSERT_EQ(characters.size(), 1u);
    const std::string prefix = "String indices=0 original=1 charset=0 truetype=1 glyphs=";
    ASSERT_TRUE(characters[0].starts_with(prefix)) << characters[0];
    const std::string handles = characters[0].substr(prefix.size());
    const auto comma = handles.find(',');
    const WCHAR indices[] = {static_cast<WCHAR>(std::stoul(handles.substr(0, comma))),
                             static_cast<WCHAR>(std::stoul(handles.substr(comma + 1)))};
    const auto byCharacters = PixelsNot(kWhite);
    printer.Driver().clearJournal();

    ASSERT_TRUE(PatBlt(hdc, 0, 0, 600, 600, WHITENESS));
    ASSERT_TRUE(ExtTextOutW(hdc, 10, 100, ETO_GLYPH_INDEX, nullptr, indices, 2, nullptr));

    EXPECT_EQ(printer.JournalOf({"String"}),
              Lines{"String indices=1 original=0 charset=0 truetype=1 glyphs=" + handles});
    EXPECT_EQ(PixelsNot(kWhite), byCharacters);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(PageDrawing, TheDriverSeesTheFontsCharacterSet) {
    const std::pair<BYTE, int> cases[] = {
        {ANSI_CHARSET, 0}, {DEFAULT_CHARSET, 0}, {SYMBOL_CHARSET, 2}};
    for (const auto& [asked, reported] : cases) {
        const HFONT font =
            CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, asked, 0, 0, 0, 0, u"Arial");
        SelectObject(hdc, font);
        printer.Driver().clearJournal();
        ASSERT_TRUE(TextOutW(hdc, 10, 100, u"A", 1));
        const Lines notes = printer.JournalOf({"String"});
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find(" charset=" + std::to_string(reported) + " "), std::string::npos)
            << notes[0];
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST_F(PageDrawing, StretchDibitsEnlargesABottomUpDibThroughDrvStretchBlt) {
    // Bottom-up: the first row in memory is the bottom one. Blue, green, red bytes.
    const BYTE bits[] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,   // red, green
                         0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};  // blue, white
    const BITMAPINFO info = Header(2, 2, 24);
    SetStretchBltMode(hdc, COLORONCOLOR);
    ASSERT_EQ(StretchDIBits(hdc, 40, 40, 20, 20, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(printer.JournalOf({"Drv"}), Lines{"DrvStretchBlt mode=3 source=5 adjustment=0"});
    EXPECT_EQ(At(45, 45), kBlue);
    EXPECT_EQ(At(55, 45), kWhite);
    EXPECT_EQ(At(45, 55), kRed);
    EXPECT_EQ(At(55, 55), kGreen);
    EXPECT_EQ(At(60, 55), kWhite);
}

TEST_F(PageDrawing, HalftoneStretchesCarryTheDcsColourAdjustment) {
    const BYTE bits[] = {0x80, 0x80, 0x80, 0};
    const BITMAPINFO info = Header(1, 1, 24);
    COLORADJUSTMENT adjustment{};
    ASSERT_TRUE(GetColorAdjustment(hdc, &adjustment));
    adjustment.caContrast = 50;
    ASSERT_TRUE(SetColorAdjustment(hdc, &adjustment));
    SetStretchBltMode(hdc, HALFTONE);
    ASSERT_EQ(StretchDIBits(hdc, 0, 0, 4, 4, 0, 0, 1, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(printer.JournalOf({"Drv"}), Lines{"DrvStretchBlt mode=4 source=5 adjustment=50"});
}

TEST_F(PageDrawing, OneBitDibTakesItsColoursFromItsColourTable) {
    // White for 0 and black for 1: the opposite of the bits' own reading.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{Header(8, -2, 1).bmiHeader, {{0xFF, 0xFF, 0xFF, 0}, {0, 0, 0, 0}}};
    const BYTE bits[] = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
    ASSERT_EQ(SetDIBitsToDevice(hdc, 70, 10, 8, 2, 0, 0, 0, 2, bits,
                                reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS),
              2);
    EXPECT_EQ(printer.JournalOf({"Drv"}), Lines{"DrvBitBlt rop=CCCC source=1"});
    EXPECT_EQ(At(70, 10), kBlack);
    EXPECT_EQ(At(74, 10), kWhite);
    EXPECT_EQ(At(70, 11), kWhite);
    EXPECT_EQ(At(77, 11), kBlack);
}

TEST_F(PageDrawing, ClipRegionKeepsDrawingInsideIt) {
    EXPECT_EQ(IntersectClipRect(hdc, 20, 20, 40, 40), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(hdc, 25, 25, 30, 30), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(hdc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.bottom, 40);
    ASSERT_TRUE(PatBlt(hdc, 0, 0, 120, 200, BLACKNESS));
    EXPECT_EQ(PixelsNot(kWhite).size(), 20u * 20u - 5u * 5u);
    EXPECT_EQ(At(20, 20), kBlack);
    EXPECT_EQ(At(39, 39), kBlack);
    EXPECT_EQ(At(27, 27), kWhite);

    EXPECT_EQ(SelectClipRgn(hdc, nullptr), SIMPLEREGION);
    ASSERT_TRUE(PatBlt(hdc, 0, 0, 120, 200, BLACKNESS));
    EXPECT_TRUE(PixelsNot(kBlack).empty());
    EXPECT_EQ(printer.JournalOf({"Drv"}),
              (Lines{"DrvBitBlt rop=0 source=none", "DrvBitBlt rop=0 source=none"}));
}

TEST_F(PageDrawing, MemoryDcDrawsThroughTheEngineAndCopiesToThePageThroughDrvCopyBits) {
    const HDC memory = CreateCompatibleDC(hdc);
    const HBITMAP bitmap = CreateCompatibleBitmap(hdc, 10, 10);
    ASSERT_NE(bitmap, nullptr);
    SelectObject(memory, bitmap);
    const HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 10, 10};
    FillRect(memory, &all, red);
    ASSERT_TRUE(BitBlt(hdc, 80, 80, 10, 10, memory, 0, 0, SRCCOPY));

    EXPECT_EQ(printer.JournalOf({"Drv"}), Lines{"DrvCopyBits source=5"});
    EXPECT_EQ(At(80, 80), kRed);
    EXPECT_EQ(At(89, 89), kRed);
    EXPECT_EQ(At(90, 89), kWhite);
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(red);
}

TEST_F(PageDrawing, SavesEachPageAsPngBeforeTheDriverSendsIt) {
    const auto directory = testing_support::TestRoot() / "pages";
    platform::gdi::SavePagesTo(directory);
    PatBlt(hdc, 0, 0, 10, 10, BLACKNESS);
    ASSERT_GT(EndPage(hdc), 0);
    const auto file = directory / ("Test_Card_Printer-job" + std::to_string(jobId) + "-page1.png");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    ASSERT_GT(StartPage(hdc), 0);
}
