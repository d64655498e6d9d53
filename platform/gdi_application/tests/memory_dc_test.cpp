// Memory DCs and bitmaps, drawn by the engine without a driver: DIB layouts, translations
// between bitmap formats, monochrome bitmaps, brushes, fill modes and the DC's saved state.
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The letters by which tests write rows of pixels; anything else reads '?'.
constexpr std::pair<COLORREF, char> kLetters[] = {
    {kRed, 'R'}, {kGreen, 'G'}, {kBlue, 'B'}, {kBlack, 'K'}, {kWhite, '.'}};

char LetterOf(COLORREF color) {
    for (const auto& [known, letter] : kLetters) {
        if (color == known)
            return letter;
    }
    return '?';
}

COLORREF ColorOfLetter(char letter) {
    for (const auto& [color, known] : kLetters) {
        if (letter == known)
            return color;
    }
    return kWhite;
}

BITMAPINFO Header(LONG width, LONG height, WORD bitCount) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, bitCount, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

// A memory DC drawing on a white top-down 24-bit DIB section.
class Canvas {
public:
    Canvas(LONG width, LONG height) : width_(width) {
        const BITMAPINFO info = Header(width, -height, 24);
        dc = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        SelectObject(dc, bitmap_);
        PatBlt(dc, 0, 0, width, height, WHITENESS);
    }
    ~Canvas() {
        DeleteDC(dc);
        DeleteObject(bitmap_);
    }

    COLORREF At(LONG x, LONG y) const {
        const BYTE* pixel = static_cast<const BYTE*>(bits_) + y * Stride() + x * 3;
        return RGB(pixel[2], pixel[1], pixel[0]);
    }

    // One letter a pixel of row y or column x.
    std::string Row(LONG y, LONG width) const { return Pixels({0, y}, {1, 0}, width); }
    std::string Column(LONG x, LONG height) const { return Pixels({x, 0}, {0, 1}, height); }

    HDC dc = nullptr;

private:
    LONG Stride() const { return (width_ * 3 + 3) / 4 * 4; }
    std::string Pixels(POINT from, POINT step, LONG count) const {
        std::string pixels;
        for (LONG i = 0; i < count; ++i) {
            pixels += LetterOf(At(from.x + i * step.x, from.y + i * step.y));
        }
        return pixels;
    }

    LONG width_;
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
};

void Fill(HDC dc, RECT rect, COLORREF color) {
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

TEST(MemoryDc, BottomUpDibSectionKeepsItsTopRowLastInMemory) {
    const BITMAPINFO info = Header(4, 3, 24);
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    SelectObject(dc, bitmap);
    Fill(dc, {0, 0, 4, 1}, kRed);
    const auto* bytes = static_cast<const BYTE*>(bits);
    const BYTE red[] = {0x00, 0x00, 0xFF};
    EXPECT_EQ(std::memcmp(bytes + 2 * 12, red, 3), 0);
    EXPECT_EQ(bytes[0], 0);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmBits, bits);
    EXPECT_EQ(section.dsBm.bmWidthBytes, 12);
    EXPECT_EQ(section.dsBmih.biSizeImage, 36u);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(MemoryDc, GetDibitsTranslatesIntoTheAskedFormat) {
    Canvas canvas(2, 1);
    Fill(canvas.dc, {0, 0, 1, 1}, kRed);
    Fill(canvas.dc, {1, 0, 2, 1}, kBlue);
    const HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc, 2, 1);
    const HDC copy = CreateCompatibleDC(canvas.dc);
    SelectObject(copy, bitmap);
    ASSERT_TRUE(BitBlt(copy, 0, 0, 2, 1, canvas.dc, 0, 0, SRCCOPY));
    DeleteDC(copy);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_NE(GetDIBits(canvas.dc, bitmap, 0, 1, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biWidth, 2);
    EXPECT_EQ(info.bmiHeader.biBitCount, 24);
    info = Header(2, 1, 32);
    DWORD pixels[2]{};
    ASSERT_EQ(GetDIBits(canvas.dc, bitmap, 0, 1, pixels, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(pixels[0], 0x00FF0000u);
    EXPECT_EQ(pixels[1], 0x000000FFu);
    DeleteObject(bitmap);
}

TEST(MemoryDc, NewMemoryDcMakesMonochromeCompatibleBitmaps) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 1);
    BITMAP description{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(description), &description),
              static_cast<int>(sizeof(description)));
    EXPECT_EQ(description.bmBitsPixel, 1);
    EXPECT_EQ(description.bmWidthBytes, 2);

    const BYTE bits[] = {0, 0, 0, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    BITMAPINFO info = Header(4, 1, 24);
    ASSERT_EQ(SetDIBits(dc, bitmap, 0, 1, bits, &info, DIB_RGB_COLORS), 1);
    BYTE back[12]{};
    ASSERT_EQ(GetDIBits(dc, bitmap, 0, 1, back, &info, DIB_RGB_COLORS), 1);
    const BYTE expected[] = {0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(back, expected, sizeof(expected)), 0);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(MemoryDc, MonochromeBitmapsTakeTheTargetsTextAndBackgroundColours) {
    const BYTE bits[] = {0xF0, 0};
    const HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
    const HDC source = CreateCompatibleDC(nullptr);
    SelectObject(source, mono);
    Canvas canvas(8, 2);
    SetTextColor(canvas.dc, kRed);
    SetBkColor(canvas.dc, kBlue);
    ASSERT_TRUE(BitBlt(canvas.dc, 0, 0, 8, 1, source, 0, 0, SRCCOPY));
    const HBRUSH pattern = CreatePatternBrush(mono);
    SelectObject(canvas.dc, pattern);
    ASSERT_TRUE(PatBlt(canvas.dc, 0, 1, 8, 1, PATCOPY));
    for (const LONG y : {0, 1}) {
        EXPECT_EQ(canvas.At(0, y), kBlue);
        EXPECT_EQ(canvas.At(3, y), kBlue);
        EXPECT_EQ(canvas.At(4, y), kRed);
        EXPECT_EQ(canvas.At(7, y), kRed);
    }
    EXPECT_FALSE(DeleteObject(mono));
    DeleteDC(source);
    EXPECT_TRUE(DeleteObject(mono));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pattern);
}

TEST(MemoryDc, HatchBackgroundFollowsTheBackgroundMode) {
    struct Case {
        int mode;
        COLORREF between;
    };
    for (const Case& c : {Case{TRANSPARENT, kWhite}, Case{OPAQUE, kBlue}}) {
        Canvas canvas(8, 8);
        const HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kRed);
        SelectObject(canvas.dc, hatch);
        SetBkMode(canvas.dc, c.mode);
        SetBkColor(canvas.dc, kBlue);
        ASSERT_TRUE(Rectangle(canvas.dc, -1, -1, 10, 10));
        EXPECT_EQ(canvas.At(4, 3), kRed);
        EXPECT_EQ(canvas.At(4, 1), c.between) << "mode " << c.mode;
        SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(hatch);
    }
}

TEST(MemoryDc, PolyFillModeDecidesWhetherNestedFiguresLeaveAHole) {
    const POINT squares[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20},
                             {5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const INT counts[] = {4, 4};
    for (const auto& [mode, centre] : {std::pair{ALTERNATE, kWhite}, std::pair{WINDING, kRed}}) {
        Canvas canvas(21, 21);
        SelectObject(canvas.dc, GetStockObject(NULL_PEN));
        const HBRUSH red = CreateSolidBrush(kRed);
        SelectObject(canvas.dc, red);
        SetPolyFillMode(canvas.dc, mode);
        ASSERT_TRUE(PolyPolygon(canvas.dc, squares, counts, 2));
        EXPECT_EQ(canvas.At(2, 2), kRed);
        EXPECT_EQ(canvas.At(10, 10), centre) << "mode " << mode;
        SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(red);
    }
}

TEST(MemoryDc, PathBracketCollectsFiguresUntilFillPath) {
    Canvas canvas(20, 20);
    const HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(canvas.dc, red);
    ASSERT_TRUE(BeginPath(canvas.dc));
    MoveToEx(canvas.dc, 2, 2, nullptr);
    const POINT curve[] = {{18, 2}, {18, 18}, {2, 18}};
    ASSERT_TRUE(PolyBezierTo(canvas.dc, curve, 3));
    ASSERT_TRUE(CloseFigure(canvas.dc));
    ASSERT_TRUE(Ellipse(canvas.dc, 14, 14, 20, 20));
    EXPECT_FALSE(FillPath(canvas.dc));
    ASSERT_TRUE(EndPath(canvas.dc));
    EXPECT_EQ(canvas.At(8, 6), kWhite);
    ASSERT_TRUE(FillPath(canvas.dc));
    EXPECT_EQ(canvas.At(8, 6), kRed);
    EXPECT_EQ(canvas.At(17, 17), kRed);
    EXPECT_EQ(canvas.At(17, 6), kWhite);
    EXPECT_FALSE(StrokePath(canvas.dc));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(MemoryDc, RestoreDcBringsBackAttributesAndSelections) {
    Canvas canvas(4, 4);
    const HPEN red = CreatePen(PS_SOLID, 1, kRed);
    SetTextColor(canvas.dc, kRed);
    EXPECT_EQ(SaveDC(canvas.dc), 1);
    SetTextColor(canvas.dc, kBlue);
    SetViewportOrgEx(canvas.dc, 2, 2, nullptr);
    const HGDIOBJ stockPen = SelectObject(canvas.dc, red);
    EXPECT_EQ(SaveDC(canvas.dc), 2);
    EXPECT_TRUE(RestoreDC(canvas.dc, 1));
    EXPECT_EQ(GetTextColor(canvas.dc), kRed);
    POINT origin{};
    GetViewportOrgEx(canvas.dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(SelectObject(canvas.dc, stockPen), stockPen);
    EXPECT_FALSE(RestoreDC(canvas.dc, 1));
    DeleteObject(red);
}

TEST(MemoryDc, GetObjectDescribesPensBrushesAndFonts) {
    const HPEN dashed = CreatePen(PS_DASH, 1, kRed);
    LOGPEN pen{};
    ASSERT_EQ(GetObjectW(dashed, sizeof(pen), &pen), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(pen.lopnColor, kRed);
    EXPECT_EQ(GetObjectType(dashed), static_cast<DWORD>(OBJ_PEN));

    const LOGBRUSH solid{BS_SOLID, kBlue, 0};
    const DWORD lengths[] = {4, 2};
    const HPEN styled =
        ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 3, &solid, 2, lengths);
    ASSERT_EQ(GetObjectW(styled, 0, nullptr),
              static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + 8));
    EXPECT_EQ(GetObjectType(styled), static_cast<DWORD>(OBJ_EXTPEN));
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &solid, 0, nullptr), nullptr);

    const HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
    LOGBRUSH brush{};
    ASSERT_EQ(GetObjectW(hatch, sizeof(brush), &brush), static_cast<int>(sizeof(LOGBRUSH)));
    EXPECT_EQ(brush.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
    EXPECT_EQ(CreateHatchBrush(9, kBlue), nullptr);

    const HFONT font = CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    LOGFONTW log{};
    ASSERT_EQ(GetObjectW(font, sizeof(log), &log), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(std::u16string(log.lfFaceName), u"Arial");
    EXPECT_EQ(log.lfWeight, FW_BOLD);

    for (const HGDIOBJ object : {HGDIOBJ(dashed), HGDIOBJ(styled), HGDIOBJ(hatch), HGDIOBJ(font)})
        EXPECT_TRUE(DeleteObject(object));
    EXPECT_EQ(GetObjectType(dashed), 0u);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

// Dash lengths in the display's pixels (three a style unit); OPAQUE gaps take the background.
TEST(MemoryDc, CosmeticStylesFollowTheBasePatternAndFillGapsWhenOpaque) {
    struct Case {
        DWORD style;
        bool extended;
        const char* period;  // 'R' the pen, 'g' a gap
    };
    const Case cases[] = {
        {PS_DASH, false, "RRRRRRRRRRRRRRRRRRgggggg"},
        {PS_DOT, false, "RRRggg"},
        {PS_DASHDOT, false, "RRRRRRRRRggggggRRRgggggg"},
        {PS_DASHDOTDOT, false, "RRRRRRRRRgggRRRgggRRRggg"},
        {PS_COSMETIC | PS_ALTERNATE, true, "Rg"},
    };
    const LOGBRUSH red{BS_SOLID, kRed, 0};
    for (const Case& c : cases) {
        for (const int mode : {OPAQUE, TRANSPARENT}) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << " mode " << mode);
            Canvas canvas(48, 3);
            const HPEN pen = c.extended ? ExtCreatePen(c.style, 1, &red, 0, nullptr)
                                        : CreatePen(static_cast<int>(c.style), 1, kRed);
            SelectObject(canvas.dc, pen);
            SetBkMode(canvas.dc, mode);
            SetBkColor(canvas.dc, kBlue);
            MoveToEx(canvas.dc, 0, 1, nullptr);
            ASSERT_TRUE(LineTo(canvas.dc, 48, 1));
            std::string expected;
            while (expected.size() < 48)
                expected += c.period;
            for (char& pixel : expected)
                pixel = pixel == 'g' ? (mode == OPAQUE ? 'B' : '.') : pixel;
            EXPECT_EQ(canvas.Row(1, 48), expected);
            EXPECT_EQ(canvas.Row(0, 48), std::string(48, '.'));
            SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
            DeleteObject(pen);
        }
    }
}

namespace {

// A BITMAPINFO with room for a colour table of 256 entries.
struct DibHeader {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];

    DibHeader(LONG width, LONG height, WORD bitCount, std::vector<COLORREF> table = {})
        : header(Header(width, height, bitCount).bmiHeader), colors{} {
        header.biClrUsed = static_cast<DWORD>(table.size());
        for (size_t i = 0; i < table.size(); ++i)
            colors[i] = {GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// The first byte of an 8 x 1 monochrome bitmap, read back as a DIB of black and white.
BYTE MonochromeBits(HDC dc, HBITMAP bitmap) {
    DibHeader info(8, 1, 1, {kBlack, kWhite});
    BYTE bits[4]{};
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, 1, bits, info.Info(), DIB_RGB_COLORS), 1);
    return bits[0];
}

}  // namespace

TEST(MemoryDc, SixteenBitChannelsTruncateInAndRepeatTheirBitsOut) {
    struct Case {
        DWORD redMask, greenMask, blueMask;  // 0: BI_RGB, 5-5-5
        COLORREF drawn;
        WORD stored;
        COLORREF readBack;
    };
    const Case cases[] = {
        {0, 0, 0, RGB(7, 7, 7), 0x0000, RGB(0, 0, 0)},
        {0, 0, 0, RGB(8, 8, 8), 0x0421, RGB(8, 8, 8)},
        {0, 0, 0, RGB(0x1F, 0x1F, 0x1F), 0x0C63, RGB(0x18, 0x18, 0x18)},
        {0, 0, 0, RGB(255, 128, 0), 0x7E00, RGB(255, 132, 0)},
        {0xF800, 0x07E0, 0x001F, RGB(7, 7, 7), 0x0020, RGB(0, 4, 0)},
        {0xF800, 0x07E0, 0x001F, RGB(255, 255, 255), 0xFFFF, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.drawn);
        DibHeader info(1, 1, 16);
        if (c.redMask) {
            info.header.biCompression = BI_BITFIELDS;
            const DWORD masks[] = {c.redMask, c.greenMask, c.blueMask};
            std::memcpy(info.colors, masks, sizeof(masks));
        }
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateDIBSection(dc, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        SelectObject(dc, bitmap);
        Fill(dc, {0, 0, 1, 1}, c.drawn);
        EXPECT_EQ(*static_cast<const WORD*>(bits), c.stored);
        DibHeader read(1, 1, 24);
        BYTE pixel[4]{};
        ASSERT_EQ(GetDIBits(dc, bitmap, 0, 1, pixel, read.Info(), DIB_RGB_COLORS), 1);
        EXPECT_EQ(RGB(pixel[2], pixel[1], pixel[0]), c.readBack);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST(MemoryDc, IndicesPastAColourTableAreBlack) {
    const DibHeader info(4, 1, 8, {kRed, kBlue});
    const BYTE bits[] = {0, 1, 2, 255};
    Canvas canvas(4, 1);
    ASSERT_EQ(
        SetDIBitsToDevice(canvas.dc, 0, 0, 4, 1, 0, 0, 0, 1, bits, info.Info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.At(1, 0), kBlue);
    EXPECT_EQ(canvas.At(2, 0), kBlack);
    EXPECT_EQ(canvas.At(3, 0), kBlack);
}

// On a black-and-white DIB a pen or brush colour that is not an entry takes the index opposite
// to the background colour's nearest entry.
TEST(MemoryDc, OneBitDibTakesInexactColoursOppositeToTheBackground) {
    struct Case {
        COLORREF color;
        COLORREF background;
        int index;
    };
    const Case cases[] = {
        {kWhite, kWhite, 1},
        {kBlack, kWhite, 0},
        {RGB(192, 192, 192), kWhite, 0},
        {RGB(64, 64, 64), kBlack, 1},
        {RGB(192, 192, 192), kBlack, 1},
        {RGB(255, 0, 0), RGB(250, 250, 250), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color << " on " << c.background);
        const DibHeader info(8, -2, 1, {kBlack, kWhite});
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateDIBSection(dc, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
        SetBkColor(dc, c.background);
        Fill(dc, {0, 0, 8, 1}, c.color);
        const HPEN pen = CreatePen(PS_SOLID, 1, c.color);
        SelectObject(dc, pen);
        MoveToEx(dc, 0, 1, nullptr);
        LineTo(dc, 8, 1);
        const auto* rows = static_cast<const BYTE*>(bits);
        EXPECT_EQ(rows[0], c.index ? 0xFF : 0x00) << "brush";
        EXPECT_EQ(rows[4], c.index ? 0xFF : 0x00) << "pen";
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(pen);
    }
}

// A pen on a monochrome device bitmap is black unless it is white or the background colour;
// brushes take the nearer of black and white.
TEST(MemoryDc, MonochromeBitmapPensAreBlackUnlessWhiteOrTheBackground) {
    struct Case {
        COLORREF color;
        BYTE penBits;
        BYTE brushBits;
    };
    const COLORREF background = RGB(0, 255, 0);
    const Case cases[] = {
        {kWhite, 0xFF, 0xFF},
        {kBlack, 0x00, 0x00},
        {background, 0xFF, 0x00},
        {RGB(192, 192, 192), 0x00, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP penTarget = CreateBitmap(8, 1, 1, 1, nullptr);
        const HBITMAP brushTarget = CreateBitmap(8, 1, 1, 1, nullptr);
        const HPEN pen = CreatePen(PS_SOLID, 1, c.color);
        SetBkColor(dc, background);
        SelectObject(dc, pen);
        SelectObject(dc, penTarget);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 8, 0);
        SelectObject(dc, brushTarget);
        Fill(dc, {0, 0, 8, 1}, c.color);
        EXPECT_EQ(MonochromeBits(dc, penTarget), c.penBits);
        EXPECT_EQ(MonochromeBits(dc, brushTarget), c.brushBits);
        DeleteDC(dc);
        DeleteObject(penTarget);
        DeleteObject(brushTarget);
        DeleteObject(pen);
    }
}

// Whatever the background colour of the DCs, a black-and-white DIB's bits reach a monochrome
// device bitmap as they are.
TEST(MemoryDc, MonochromeDibKeepsItsPatternOnAMonochromeBitmap) {
    const DibHeader info(8, 1, 1, {kBlack, kWhite});
    const BYTE bits[] = {0xA5, 0, 0, 0};
    const COLORREF blue = kBlue;
    struct Case {
        const char* way;
        std::function<HBITMAP(HDC)> copy;
    };
    const Case cases[] = {
        {"SetDIBits",
         [&](HDC dc) {
             const HBITMAP target = CreateBitmap(8, 1, 1, 1, nullptr);
             SetDIBits(dc, target, 0, 1, bits, info.Info(), DIB_RGB_COLORS);
             return target;
         }},
        {"CreateDIBitmap",
         [&](HDC dc) {
             return CreateDIBitmap(dc, &info.header, CBM_INIT, bits, info.Info(), DIB_RGB_COLORS);
         }},
        {"StretchDIBits",
         [&](HDC dc) {
             const HBITMAP target = CreateBitmap(8, 1, 1, 1, nullptr);
             const HGDIOBJ old = SelectObject(dc, target);
             StretchDIBits(dc, 0, 0, 8, 1, 0, 0, 8, 1, bits, info.Info(), DIB_RGB_COLORS, SRCCOPY);
             SelectObject(dc, old);
             return target;
         }},
        {"BitBlt from a DIB section",
         [&](HDC dc) {
             void* sectionBits = nullptr;
             const HBITMAP section =
                 CreateDIBSection(dc, info.Info(), DIB_RGB_COLORS, &sectionBits, nullptr, 0);
             std::memcpy(sectionBits, bits, sizeof(bits));
             const HDC source = CreateCompatibleDC(dc);
             SelectObject(source, section);
             SetBkColor(source, blue);
             const HBITMAP target = CreateBitmap(8, 1, 1, 1, nullptr);
             const HGDIOBJ old = SelectObject(dc, target);
             BitBlt(dc, 0, 0, 8, 1, source, 0, 0, SRCCOPY);
             SelectObject(dc, old);
             DeleteDC(source);
             DeleteObject(section);
             return target;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const HDC dc = CreateCompatibleDC(nullptr);
        SetBkColor(dc, blue);
        const HBITMAP target = c.copy(dc);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(MonochromeBits(dc, target), 0xA5);
        DeleteDC(dc);
        DeleteObject(target);
    }
}

// Dots of three pixels on and three off, counted from the bottom right corner upwards.
TEST(MemoryDc, RectangleOutlineStartsAtTheBottomRightCorner) {
    Canvas canvas(20, 10);
    const HPEN dotted = CreatePen(PS_DOT, 1, kRed);
    SelectObject(canvas.dc, dotted);
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    SetBkMode(canvas.dc, TRANSPARENT);
    ASSERT_TRUE(Rectangle(canvas.dc, 0, 0, 20, 10));
    EXPECT_EQ(canvas.Column(19, 10), ".RRR...RRR");
    EXPECT_EQ(canvas.Row(0, 20), "..RRR...RRR...RRR...");
    EXPECT_EQ(canvas.Column(0, 10), "..RRR...RR");
    EXPECT_EQ(canvas.Row(9, 20), "RR...RRR...RRR...RRR");
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
}

TEST(MemoryDc, RectangleWithoutWidthOrHeightDrawsNothing) {
    const RECT boxes[] = {{5, 2, 5, 9}, {2, 4, 9, 4}, {6, 6, 6, 6}};
    for (const RECT& box : boxes) {
        Canvas canvas(10, 10);
        const HBRUSH red = CreateSolidBrush(kRed);
        SelectObject(canvas.dc, red);
        ASSERT_TRUE(Rectangle(canvas.dc, box.left, box.top, box.right, box.bottom));
        for (LONG y = 0; y < 10; ++y)
            EXPECT_EQ(canvas.Row(y, 10), std::string(10, '.')) << "row " << y;
        SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(red);
    }
}

TEST(MemoryDc, PensTakeTheirWidthWithoutSignAndUnknownStylesDrawSolid) {
    struct Case {
        const char* name;
        std::function<HPEN()> make;
        UINT style;
        LONG width;
    };
    const Case cases[] = {
        {"negative width", [] { return CreatePen(PS_DASH, -5, kRed); }, PS_DASH, 5},
        {"unknown style", [] { return CreatePen(42, 1, kRed); }, PS_SOLID, 1},
        {"negative style", [] { return CreatePen(-1, 0, kRed); }, PS_SOLID, 0},
        {"indirect, negative width",
         [] {
             const LOGPEN log{PS_DOT, {-3, 7}, kRed};
             return CreatePenIndirect(&log);
         },
         PS_DOT, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HPEN pen = c.make();
        ASSERT_NE(pen, nullptr);
        LOGPEN log{};
        ASSERT_EQ(GetObjectW(pen, sizeof(log), &log), static_cast<int>(sizeof(log)));
        EXPECT_EQ(log.lopnStyle, c.style);
        EXPECT_EQ(log.lopnWidth.x, c.width);
        EXPECT_EQ(log.lopnColor, kRed);
        DeleteObject(pen);
    }
    Canvas canvas(8, 1);
    const HPEN unknown = CreatePen(9, 1, kRed);
    SelectObject(canvas.dc, unknown);
    MoveToEx(canvas.dc, 0, 0, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc, 8, 0));
    EXPECT_EQ(canvas.Row(0, 8), "RRRRRRRR");
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(unknown);
}

TEST(MemoryDc, NullPensAreTheStockPenAndPenDescriptionsAreNeverCut) {
    const LOGBRUSH red{BS_SOLID, kRed, 0};
    const HGDIOBJ stock = GetStockObject(NULL_PEN);
    EXPECT_EQ(CreatePen(PS_NULL, 3, kRed), stock);
    const LOGPEN log{PS_NULL, {1, 0}, kBlue};
    EXPECT_EQ(CreatePenIndirect(&log), stock);
    EXPECT_EQ(ExtCreatePen(PS_NULL, 1, &red, 0, nullptr), stock);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_NULL, 4, &red, 0, nullptr), stock);

    const HPEN simple = CreatePen(PS_SOLID, 2, kRed);
    const DWORD lengths[] = {4, 2};
    const HPEN extended = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &red, 2, lengths);
    const int extendedSize = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + 8);
    struct Case {
        HPEN pen;
        int size;
        int answer;
    };
    const Case cases[] = {
        {simple, sizeof(LOGPEN), sizeof(LOGPEN)}, {simple, sizeof(LOGPEN) - 1, 0}, {simple, 0, 0},
        {extended, extendedSize, extendedSize},   {extended, extendedSize - 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        BYTE buffer[64]{};
        EXPECT_EQ(GetObjectW(c.pen, c.size, buffer), c.answer);
        if (c.answer == 0) {
            EXPECT_EQ(buffer[0], 0);
        }
    }
    DeleteObject(simple);
    DeleteObject(extended);
}

namespace {

// A memory DC holding a one-row DIB section with the pixels that the letters name.
class SourceRow {
public:
    explicit SourceRow(const std::string& letters) {
        const BITMAPINFO info = Header(static_cast<LONG>(letters.size()), 1, 24);
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap_);
        for (size_t i = 0; i < letters.size(); ++i)
            Fill(dc, {LONG(i), 0, LONG(i) + 1, 1}, ColorOfLetter(letters[i]));
    }
    ~SourceRow() {
        DeleteDC(dc);
        DeleteObject(bitmap_);
    }

    HDC dc = nullptr;

private:
    HBITMAP bitmap_ = nullptr;
};

}  // namespace

// A negative width from x covers x, x - 1, ..., x + width + 1; a source rectangle reaching
// outside the source leaves those destination pixels alone.
TEST(MemoryDc, StretchBltMirrorsNegativeExtentsAndLeavesPixelsWithoutSource) {
    struct Case {
        const char* name;
        RECT to;    // x, y, width, height
        RECT from;  // x, y, width, height
        int mode;
        const char* row;
    };
    const Case cases[] = {
        {"mirrored destination", {5, 0, -4, 1}, {0, 0, 4, 1}, COLORONCOLOR, "..KBGR...."},
        {"mirrored source", {2, 0, 4, 1}, {3, 0, -4, 1}, COLORONCOLOR, "..KBGR...."},
        {"both mirrored", {5, 0, -4, 1}, {3, 0, -4, 1}, COLORONCOLOR, "..RGBK...."},
        {"mirrored and enlarged", {9, 0, -8, 1}, {0, 0, 4, 1}, COLORONCOLOR, "..KKBBGGRR"},
        {"source starts outside", {0, 0, 8, 1}, {-2, 0, 8, 1}, COLORONCOLOR, "..RGBK...."},
        {"enlarged from outside", {0, 0, 8, 1}, {-1, 0, 4, 1}, COLORONCOLOR, "..RRGGBB.."},
        {"shrunk across both ends", {0, 0, 3, 1}, {-1, 0, 6, 1}, COLORONCOLOR, ".B........"},
        {"source height outside", {0, 0, 4, 1}, {0, 1, 4, 1}, COLORONCOLOR, ".........."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceRow source("RGBK");
        Canvas canvas(10, 1);
        SetStretchBltMode(canvas.dc, c.mode);
        ASSERT_TRUE(StretchBlt(canvas.dc, c.to.left, c.to.top, c.to.right, c.to.bottom, source.dc,
                               c.from.left, c.from.top, c.from.right, c.from.bottom, SRCCOPY));
        EXPECT_EQ(canvas.Row(0, 10), c.row);
    }
}

// A bottom-up DIB of one column: red at the bottom, then green, blue and black at the top.
TEST(MemoryDc, StretchDibitsMirrorsAndRefusesSourcesOutsideTheDib) {
    const BITMAPINFO info = Header(1, 4, 24);
    const BYTE bits[] = {0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0,
                         0xFF, 0x00, 0x00, 0, 0x00, 0x00, 0x00, 0};
    struct Case {
        const char* name;
        int x, width, sourceY, sourceHeight;
        int answer;
        const char* column;
    };
    const Case cases[] = {
        {"upright", 0, 1, 0, 4, 4, "KBGR"},
        {"source height mirrored", 0, 1, 3, -4, 4, "RGBK"},
        {"destination width mirrored", 0, -1, 0, 4, 4, "KBGR"},
        {"source reaching above", 0, 1, 1, 4, 0, "...."},
        {"source reaching below", 0, 1, 2, -4, 0, "...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(1, 4);
        SetStretchBltMode(canvas.dc, COLORONCOLOR);
        EXPECT_EQ(StretchDIBits(canvas.dc, c.x, 0, c.width, 4, 0, c.sourceY, 1, c.sourceHeight,
                                bits, &info, DIB_RGB_COLORS, SRCCOPY),
                  c.answer);
        EXPECT_EQ(canvas.Column(0, 4), c.column);
    }
}

namespace {

// A one-column top-down DIB section, black at the top, then blue, green and red at the bottom:
// scan line 0 (the bottom row) is red.
class ColumnBitmap {
public:
    ColumnBitmap() {
        const BITMAPINFO info = Header(1, -4, 24);
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
        const COLORREF rows[] = {kBlack, kBlue, kGreen, kRed};
        for (LONG y = 0; y < 4; ++y)
            Fill(dc, {0, y, 1, y + 1}, rows[y]);
    }
    ~ColumnBitmap() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
};

// Letters of the first pixel of each 4-byte row of 24-bit DIB bits, in memory order.
std::string RowsInMemory(const DWORD* rows, size_t count) {
    std::string letters;
    for (size_t i = 0; i < count; ++i) {
        const DWORD bgr = rows[i] & 0xFFFFFF;
        letters += bgr == 0xAAAAAA ? '-' : LetterOf(RGB(bgr >> 16, (bgr >> 8) & 0xFF, bgr & 0xFF));
    }
    return letters;
}

}  // namespace

// Scan lines count from the bottom row for top-down DIBs as well; a header taller or shorter
// than the bitmap lines up with it at the bottom.
TEST(MemoryDc, GetDibitsCountsScanLinesFromTheBottomRow) {
    struct Case {
        const char* name;
        LONG headerHeight;
        UINT start, lines;
        int answer;
        const char* memory;  // rows of the buffer in memory order; '-' untouched
    };
    const Case cases[] = {
        {"top-down, all", -4, 0, 4, 4, "KBGR--"},
        {"top-down, two from 1", -4, 1, 2, 2, "BG----"},
        {"bottom-up, two from 1", 4, 1, 2, 2, "GB----"},
        {"top-down header taller", -6, 0, 6, 4, "--KBGR"},
        {"bottom-up header shorter", 2, 0, 2, 2, "RG----"},
        {"top-down header shorter", -2, 0, 2, 2, "GR----"},
        {"start past the end", -4, 4, 2, 1, "------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColumnBitmap column;
        BITMAPINFO info = Header(1, c.headerHeight, 24);
        DWORD rows[6];
        std::fill(std::begin(rows), std::end(rows), 0xAAAAAAu);
        EXPECT_EQ(
            GetDIBits(column.dc, column.bitmap, c.start, c.lines, rows, &info, DIB_RGB_COLORS),
            c.answer);
        EXPECT_EQ(RowsInMemory(rows, 6), c.memory);
    }
}

// The bits hold scan lines [start, start + lines), counted from the DIB's bottom row.
TEST(MemoryDc, SetDibitsToDeviceTakesBandsOfScanLinesFromTheBottom) {
    struct Case {
        const char* name;
        LONG headerHeight;
        UINT start, lines;
        std::vector<DWORD> bits;  // in memory order, blue in byte 0
        int answer;
        const char* column;
    };
    const DWORD red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    const Case cases[] = {
        {"top-down band", -4, 1, 2, {blue, green}, 2, ".BG."},
        {"bottom-up band", 4, 1, 2, {green, blue}, 2, ".BG."},
        {"top-down band at the bottom", -4, 0, 1, {red}, 1, "...R"},
        {"start past the end", -4, 4, 1, {red}, 1, "...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(1, 4);
        const BITMAPINFO info = Header(1, c.headerHeight, 24);
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 1, 4, 0, 0, c.start, c.lines, c.bits.data(),
                                    &info, DIB_RGB_COLORS),
                  c.answer);
        EXPECT_EQ(canvas.Column(0, 4), c.column);
    }
}

TEST(MemoryDc, StretchDibitsAnswersTheNegativeHeightOfTopDownDibsWithOtherRops) {
    struct Case {
        LONG headerHeight;
        DWORD rop;
        int answer;
    };
    const Case cases[] = {
        {-2, SRCCOPY, 2}, {-2, SRCPAINT, -2}, {-2, NOTSRCCOPY, -2}, {2, SRCPAINT, 2}};
    const DWORD bits[] = {0x0000FF, 0x00FF00};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.headerHeight << " rop " << std::hex << c.rop);
        Canvas canvas(2, 2);
        const BITMAPINFO info = Header(1, c.headerHeight, 24);
        EXPECT_EQ(
            StretchDIBits(canvas.dc, 0, 0, 2, 2, 0, 0, 1, 2, bits, &info, DIB_RGB_COLORS, c.rop),
            c.answer);
    }
}
