// The object map of a card drawn through a printer DC of the installed driver: every drawing
// call marks its kind exactly where it draws on the page.
#include "object_map.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>

#include "card_page.h"
#include "layer_probes.h"
#include "resin_mode.h"
#include "test_dibs.h"
#include "test_printer.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kNearlyBlack = RGB(0, 0, 1);

using ColourKinds = std::map<COLORREF, BYTE>;

class ObjectMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestClock();
        InstallCardPrinter(kCardPrinter, kBaltremDriver);
    }
    void TearDown() override {
        EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kCardPrinter, 60000));
    }

    static DriverDevmode Devmode() { return CardDevmode(kBaltremDriver, kCardPrinter); }
};

// Every pixel's (page colour, map kind) pair is one of `expected` (white over nothing drawn
// included), and every expected colour was drawn.
void ExpectKindsFollowColours(const CardPage& card, ColourKinds expected) {
    expected[kWhite] = kNothingDrawn;
    std::map<COLORREF, int> drawn;
    for (const auto& [pair, count] : card.ColourKindPairs()) {
        const auto [colour, kind] = pair;
        ASSERT_TRUE(expected.contains(colour)) << std::hex << "colour " << colour;
        EXPECT_EQ(kind, expected[colour]) << std::hex << "colour " << colour << " " << count;
        drawn[colour] += count;
    }
    for (const auto& [colour, kind] : expected) {
        EXPECT_GT(drawn[colour], 0) << std::hex << "colour " << colour << " not drawn";
    }
}

// The map holds `kind` inside the rectangles and nothing elsewhere.
void ExpectKindInRects(const CardPage& card, std::vector<RECT> rects, BYTE kind) {
    const SIZEL size = card.Page().sizlBitmap;
    for (LONG y = 0; y < size.cy; ++y) {
        for (LONG x = 0; x < size.cx; ++x) {
            bool inside = false;
            for (const RECT& r : rects) {
                inside |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            }
            ASSERT_EQ(card.KindAt(x, y), inside ? kind : BYTE{kNothingDrawn}) << x << "," << y;
        }
    }
}

void DrawText(HDC hdc, COLORREF colour) {
    const HFONT font = CreateFontW(-80, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    SelectObject(hdc, font);
    SetTextColor(hdc, colour);
    ASSERT_TRUE(TextOutW(hdc, 60, 100, u"Card 1234", 9));
    ASSERT_TRUE(ExtTextOutW(hdc, 60, 300, ETO_OPAQUE, nullptr, u"ID", 2, nullptr));
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(ObjectMapTest, TextLeavesItsKindUnderEveryGlyphPixel) {
    const std::pair<COLORREF, BYTE> cases[] = {
        {kBlack, kBlackText}, {kRed, kColouredText}, {kNearlyBlack, kColouredText}};
    for (const auto& [colour, kind] : cases) {
        SCOPED_TRACE(colour);
        CardPage card(Devmode());
        DrawText(card.Dc(), colour);
        ExpectKindsFollowColours(card, {{colour, kind}});
    }
}

// An opaque text box clears what lay under it: inside its rectangle the map holds black text
// under the glyphs and nothing under the background, though a black rectangle lay there.
TEST_F(ObjectMapTest, AnOpaqueTextBackgroundClearsTheMapUnderIt) {
    CardPage card(Devmode());
    const HDC hdc = card.Dc();
    const RECT black{50, 50, 450, 250};
    FillRect(hdc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const HFONT font = CreateFontW(-80, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    SelectObject(hdc, font);
    SetTextColor(hdc, kBlack);
    SetBkColor(hdc, kWhite);
    const RECT box{80, 80, 300, 200};
    ASSERT_TRUE(ExtTextOutW(hdc, 100, 100, ETO_OPAQUE, &box, u"ID", 2, nullptr));
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);

    int glyphPixels = 0;
    for (LONG y = black.top; y < black.bottom; ++y) {
        for (LONG x = black.left; x < black.right; ++x) {
            const bool inBox = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            const bool glyph = inBox && card.PageAt(x, y) == kBlack;
            glyphPixels += glyph ? 1 : 0;
            const BYTE expected = !inBox ? kBlackVector : glyph ? kBlackText : kNothingDrawn;
            ASSERT_EQ(card.KindAt(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_GT(glyphPixels, 0);
}

// A stretch is halftoned with the application's colour adjustment: a brighter one gives a
// lighter picture.
TEST_F(ObjectMapTest, StretchesTakeTheApplicationsColourAdjustment) {
    const TestDib photo(40, 30, 24);
    const auto lightness = [&](SHORT brightness) {
        CardPage card(Devmode());
        COLORADJUSTMENT adjustment;
        EXPECT_TRUE(GetColorAdjustment(card.Dc(), &adjustment));
        adjustment.caBrightness = brightness;
        EXPECT_TRUE(SetColorAdjustment(card.Dc(), &adjustment));
        SetStretchBltMode(card.Dc(), HALFTONE);
        EXPECT_GT(StretchDIBits(card.Dc(), 100, 50, 80, 60, 0, 0, 40, 30, photo.Bits(),
                                photo.Info(), DIB_RGB_COLORS, SRCCOPY),
                  0);
        long sum = 0;
        for (LONG y = 50; y < 110; ++y) {
            for (LONG x = 100; x < 180; ++x) {
                const COLORREF pixel = card.PageAt(x, y);
                sum += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel);
            }
        }
        return sum;
    };
    EXPECT_GT(lightness(60), lightness(0));
}

struct ImageCase {
    const char* name;
    WORD bitCount;
    std::vector<COLORREF> colors;
    BYTE kind;
};

TEST_F(ObjectMapTest, ImagesAreMarkedByTheirColourTable) {
    const ImageCase cases[] = {
        {"1-bit black and white", 1, {kBlack, kWhite}, kGreyImage},
        {"4-bit grey", 4, GreyRamp(16), kGreyImage},
        {"8-bit grey", 8, GreyRamp(256), kGreyImage},
        {"8-bit with one colour", 8, {kBlack, kWhite, kRed}, kImage},
        {"1-bit black and red", 1, {kBlack, kRed}, kImage},
        {"24-bit photo", 24, {}, kImage},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        CardPage card(Devmode());
        const TestDib dib(40, 30, c.bitCount, c.colors);
        SetStretchBltMode(card.Dc(), HALFTONE);
        ASSERT_GT(StretchDIBits(card.Dc(), 100, 50, 80, 60, 0, 0, 40, 30, dib.Bits(), dib.Info(),
                                DIB_RGB_COLORS, SRCCOPY),
                  0);
        ASSERT_GT(SetDIBitsToDevice(card.Dc(), 400, 300, 40, 30, 0, 0, 0, 30, dib.Bits(),
                                    dib.Info(), DIB_RGB_COLORS),
                  0);
        ExpectKindInRects(card, {{100, 50, 180, 110}, {400, 300, 440, 330}}, c.kind);
    }
}

TEST_F(ObjectMapTest, BrushFillsAreBlackOnlyWithASolidBlackBrush) {
    struct Case {
        const char* name;
        std::function<HBRUSH()> brush;
        BYTE kind;
    };
    const Case cases[] = {
        {"solid black", [] { return CreateSolidBrush(kBlack); }, kBlackVector},
        {"solid red", [] { return CreateSolidBrush(kRed); }, kColouredVector},
        {"nearly black", [] { return CreateSolidBrush(kNearlyBlack); }, kColouredVector},
        {"black hatch", [] { return CreateHatchBrush(HS_CROSS, kBlack); }, kColouredVector},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardPage card(Devmode());
        const HBRUSH brush = c.brush();
        SelectObject(card.Dc(), brush);
        ASSERT_TRUE(PatBlt(card.Dc(), 100, 100, 200, 50, PATCOPY));
        const RECT rect{500, 300, 600, 400};
        ASSERT_TRUE(FillRect(card.Dc(), &rect, brush));
        ExpectKindInRects(card, {{100, 100, 300, 150}, rect}, c.kind);
        SelectObject(card.Dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
}

TEST_F(ObjectMapTest, LinesAndShapesAreMarkedByTheirPenAndBrush) {
    struct Case {
        const char* name;
        int penStyle;
        int penWidth;
        COLORREF pen;
        COLORREF brush;
        std::function<BOOL(HDC)> draw;
        ColourKinds expected;
    };
    auto line = [](HDC hdc) { return MoveToEx(hdc, 100, 100, nullptr) && LineTo(hdc, 700, 420); };
    auto rectangle = [](HDC hdc) { return Rectangle(hdc, 200, 150, 600, 450); };
    const Case cases[] = {
        {"black line", PS_SOLID, 1, kBlack, kWhite, line, {{kBlack, kBlackVector}}},
        {"red line", PS_SOLID, 1, kRed, kWhite, line, {{kRed, kColouredVector}}},
        {"wide black line", PS_SOLID, 9, kBlack, kWhite, line, {{kBlack, kBlackVector}}},
        {"dashed black line", PS_DASH, 1, kBlack, kWhite, line, {{kBlack, kBlackVector}}},
        {"blue ellipse",
         PS_NULL,
         1,
         kBlack,
         kBlue,
         [](HDC hdc) { return Ellipse(hdc, 100, 100, 500, 400); },
         {{kBlue, kColouredVector}}},
        {"black outline, red inside",
         PS_SOLID,
         5,
         kBlack,
         kRed,
         rectangle,
         {{kBlack, kBlackVector}, {kRed, kColouredVector}}},
        {"black polygon",
         PS_NULL,
         1,
         kBlack,
         kBlack,
         [](HDC hdc) {
             const POINT points[] = {{300, 50}, {600, 500}, {50, 400}};
             return Polygon(hdc, points, 3);
         },
         {{kBlack, kBlackVector}}},
        {"black region",
         PS_NULL,
         1,
         kBlack,
         kBlack,
         [](HDC hdc) {
             const HRGN region = CreateRectRgn(50, 60, 400, 300);
             const HRGN hole = CreateRectRgn(100, 100, 200, 200);
             CombineRgn(region, region, hole, RGN_DIFF);
             const HBRUSH black = CreateSolidBrush(kBlack);
             const BOOL filled = FillRgn(hdc, region, black);
             DeleteObject(black);
             DeleteObject(hole);
             DeleteObject(region);
             return filled;
         },
         {{kBlack, kBlackVector}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardPage card(Devmode());
        const HPEN pen = CreatePen(c.penStyle, c.penWidth, c.pen);
        const HBRUSH brush = CreateSolidBrush(c.brush);
        SelectObject(card.Dc(), pen);
        SelectObject(card.Dc(), brush);
        SetBkMode(card.Dc(), TRANSPARENT);  // the gaps of a dashed line stay undrawn
        ASSERT_TRUE(c.draw(card.Dc()));
        ExpectKindsFollowColours(card, c.expected);
        SelectObject(card.Dc(), GetStockObject(BLACK_PEN));
        SelectObject(card.Dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

// The DrvBitBlt hook of the library that the DC loaded.
PFN_DrvBitBlt LoadedBitBltHook() {
    const auto enable = reinterpret_cast<PFN_DrvEnableDriver>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(u"cvau.dll"), "DrvEnableDriver")));
    DRVENABLEDATA table{};
    if (enable == nullptr || !enable(DDI_DRIVER_VERSION_NT5_01, sizeof(table), &table)) {
        return nullptr;
    }
    for (ULONG i = 0; i < table.c; ++i) {
        if (table.pdrvfn[i].iFunc == INDEX_DrvBitBlt) {
            return reinterpret_cast<PFN_DrvBitBlt>(
                reinterpret_cast<void (*)()>(table.pdrvfn[i].pfn));
        }
    }
    return nullptr;
}

// A blit through a mask marks its kind only where the mask is set, for every kind.
TEST_F(ObjectMapTest, MaskedBlitsMarkOnlyWhereTheMaskIsSet) {
    const std::pair<ULONG, BYTE> cases[] = {{BMF_24BPP, kImage}, {BMF_8BPP, kGreyImage}};
    for (const auto& [format, kind] : cases) {
        SCOPED_TRACE(format);
        CardPage card(Devmode());
        const PFN_DrvBitBlt bitBlt = LoadedBitBltHook();
        ASSERT_NE(bitBlt, nullptr);
        const auto source =
            reinterpret_cast<HSURF>(EngCreateBitmap({40, 30}, 0, format, BMF_TOPDOWN, nullptr));
        const auto mask =
            reinterpret_cast<HSURF>(EngCreateBitmap({40, 30}, 0, BMF_1BPP, BMF_TOPDOWN, nullptr));
        SURFOBJ* sourceObject = EngLockSurface(source);
        SURFOBJ* maskObject = EngLockSurface(mask);
        for (LONG y = 0; y < 30; ++y) {
            for (LONG x = 0; x < 20; ++x) {
                testing_support::WritePixel(*maskObject, x, y, 1);
            }
        }
        RECTL area{100, 100, 140, 130};
        POINTL origin{0, 0};
        SURFOBJ* page = const_cast<SURFOBJ*>(&card.Page());
        EXPECT_TRUE(bitBlt(page, sourceObject, maskObject, nullptr, nullptr, &area, &origin,
                           &origin, nullptr, nullptr, 0xAACC));
        EngUnlockSurface(sourceObject);
        EngUnlockSurface(maskObject);
        EngDeleteSurface(source);
        EngDeleteSurface(mask);
        ExpectKindInRects(card, {{100, 100, 120, 130}}, kind);
    }
}

// The side's colour format decides whether there is a map; a family-3 printer loaded with a
// resin-only ribbon prints resin only unless the dynamic interface is off.
TEST_F(ObjectMapTest, ResinModeOfTheSideDecidesWhetherThereIsAMap) {
    struct Case {
        const char* name;
        SHORT duplexMode;
        SHORT frontFormat;
        SHORT backFormat;
        LONG dynamicUiOff;
        std::optional<std::pair<DWORD, DWORD>> ribbon;  // colour and resin length
        SHORT resinMode;
    };
    const Case cases[] = {
        {"colour only", 0, 0, 2, 0, std::nullopt, kColourPanelsOnly},
        {"colour and resin", 0, 1, 0, 0, std::nullopt, kColourAndResin},
        {"resin only", 0, 2, 0, 0, std::nullopt, kResinOnly},
        {"back only takes the back's format", 2, 1, 0, 0, std::nullopt, kColourPanelsOnly},
        {"resin-only ribbon", 0, 0, 0, 0, std::pair<DWORD, DWORD>{0, 800}, kResinOnly},
        {"resin-only ribbon, dynamic interface off", 0, 0, 0, 1, std::pair<DWORD, DWORD>{0, 800},
         kColourPanelsOnly},
        {"colour ribbon", 0, 0, 0, 0, std::pair<DWORD, DWORD>{500, 800}, kColourPanelsOnly},
    };
    const HANDLE printer = testing_support::OpenTestPrinter(kCardPrinter, PRINTER_ALL_ACCESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const WCHAR* name : {u"ES_ColourLength", u"ES_ResinLength"}) {
            DeletePrinterDataW(printer, const_cast<LPWSTR>(name));
        }
        if (c.ribbon) {
            DWORD colour = c.ribbon->first, resin = c.ribbon->second;
            ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"ES_ColourLength"), REG_DWORD,
                                      reinterpret_cast<LPBYTE>(&colour), sizeof(colour)),
                      static_cast<DWORD>(ERROR_SUCCESS));
            ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"ES_ResinLength"), REG_DWORD,
                                      reinterpret_cast<LPBYTE>(&resin), sizeof(resin)),
                      static_cast<DWORD>(ERROR_SUCCESS));
        }
        DriverDevmode devmode = Devmode();
        devmode.priv.duplexMode = c.duplexMode;
        devmode.priv.colourFormatFront = c.frontFormat;
        devmode.priv.colourFormatBack = c.backFormat;
        devmode.priv.dynamicUiOff = c.dynamicUiOff;
        CardPage card(devmode);
        const PDEV* pdev = card.Pdev();
        EXPECT_EQ(pdev->ResinMode, c.resinMode);
        EXPECT_EQ(pdev->SideIsFront, c.duplexMode == 2 ? 0 : 1);
        ASSERT_EQ(pdev->ObjectMap != nullptr, c.resinMode != kColourPanelsOnly);
        DrawText(card.Dc(), kBlack);
        EXPECT_GT(card.ColourKindPairs().size(), 1u);  // drawn on the page all the same
    }
    ClosePrinter(printer);
}

// Once the job is aborted, text, paths, lines, paint and stretches fail without drawing;
// blits and copies still draw.
TEST_F(ObjectMapTest, AnAbortedJobStillTakesBlitsOnly) {
    struct Case {
        const char* name;
        std::function<BOOL(HDC)> draw;
        bool draws;
    };
    const TestDib photo(40, 30, 24);
    const TestDib mono(40, 30, 1, {kBlack, kWhite});
    const Case cases[] = {
        {"text", [](HDC hdc) { return TextOutW(hdc, 100, 100, u"ABC", 3); }, false},
        {"line", [](HDC hdc) { return MoveToEx(hdc, 10, 10, nullptr) && LineTo(hdc, 300, 200); },
         false},
        {"rectangle", [](HDC hdc) { return Rectangle(hdc, 10, 10, 300, 200); }, false},
        {"wide line",
         [](HDC hdc) {
             const HPEN pen = CreatePen(PS_SOLID, 7, kBlack);
             const HGDIOBJ old = SelectObject(hdc, pen);
             const BOOL drawn = MoveToEx(hdc, 10, 10, nullptr) && LineTo(hdc, 300, 200);
             SelectObject(hdc, old);
             DeleteObject(pen);
             return drawn;
         },
         false},
        {"region",
         [](HDC hdc) {
             const HRGN region = CreateRectRgn(10, 10, 300, 200);
             const BOOL filled =
                 FillRgn(hdc, region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
             DeleteObject(region);
             return filled;
         },
         false},
        {"stretched photo",
         [&](HDC hdc) {
             return StretchDIBits(hdc, 10, 10, 80, 60, 0, 0, 40, 30, photo.Bits(), photo.Info(),
                                  DIB_RGB_COLORS, SRCCOPY) > 0;
         },
         false},
        {"pattern blit",
         [](HDC hdc) {
             SelectObject(hdc, GetStockObject(BLACK_BRUSH));
             return PatBlt(hdc, 10, 10, 100, 100, PATCOPY);
         },
         true},
        {"copied photo",
         [&](HDC hdc) {
             return SetDIBitsToDevice(hdc, 10, 10, 40, 30, 0, 0, 0, 30, photo.Bits(), photo.Info(),
                                      DIB_RGB_COLORS) > 0;
         },
         true},
        {"monochrome blit",
         [&](HDC hdc) {
             return SetDIBitsToDevice(hdc, 10, 10, 40, 30, 0, 0, 0, 30, mono.Bits(), mono.Info(),
                                      DIB_RGB_COLORS) > 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardPage card(Devmode());
        card.Pdev()->Flags |= kAborted;  // as a failed write leaves it
        EXPECT_EQ(c.draw(card.Dc()), c.draws ? TRUE : FALSE);
        const bool drawn = card.PageAt(12, 12) != kWhite || card.PageAt(40, 25) != kWhite;
        EXPECT_EQ(drawn, c.draws);
        EXPECT_EQ(EndPage(card.Dc()), 1);
        EXPECT_LE(StartPage(card.Dc()), 0);  // no further page of an aborted job
    }
}

}  // namespace
