// Memory DCs and bitmaps, drawn by the engine without a driver: DIB layouts, translations
// between bitmap formats, monochrome bitmaps, brushes, fill modes and the DC's saved state.
#include <climits>
#include <cstddef>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "gdi_application/device_context.h"
#include "memory_canvas.h"

using namespace gdi_test;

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

TEST(MemoryDc, BitmapsOfFourGigabytesOrMoreAreRefused) {
    SetLastError(0);
    EXPECT_EQ(CreateBitmap(65536, 65536, 1, 32, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    const HDC dc = CreateCompatibleDC(nullptr);
    const BITMAPINFO huge = Header(65536, -65536, 8);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(dc, &huge, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    const BITMAPINFO described = Header(65536, 16384, 32);
    const DWORD pixel = 0;
    SetLastError(0);
    EXPECT_EQ(
        StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, &pixel, &described, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DeleteDC(dc);
}

// A DIB's width is positive and its height non-zero, both at most 65536 pixels; a negative
// height is a top-down DIB.
TEST(MemoryDc, DibSectionsTakeSidesOfOneTo65536Pixels) {
    struct Case {
        LONG width;
        LONG height;
        bool made;
    };
    const Case cases[] = {
        {65536, 1, true},   {1, 65536, true},    {1, -65536, true},   {0, 1, false},
        {-1, 1, false},     {1, 0, false},       {65537, 1, false},   {1, 65537, false},
        {1, -65537, false}, {1, INT_MIN, false}, {INT_MAX, 1, false},
    };
    const HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const BITMAPINFO info = Header(c.width, c.height, 32);
        void* bits = nullptr;
        SetLastError(0);
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(bitmap != nullptr, c.made);
        EXPECT_EQ(bits != nullptr, c.made);
        if (!c.made) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
}

// A pattern brush is realised once for its selection and again when what it takes changes:
// a monochrome pattern takes the text and background colours.
TEST(MemoryDc, SelectedPatternBrushIsRealisedOncePerSelection) {
    const BYTE bits[] = {0xF0, 0};
    const HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
    const HBRUSH pattern = CreatePatternBrush(mono);
    Canvas canvas(8, 2);
    SelectObject(canvas.dc, pattern);
    SetTextColor(canvas.dc, kRed);
    SetBkColor(canvas.dc, kBlue);
    const auto dc = platform::gdi::FindDc(canvas.dc);
    platform::gdi::Brush* realized = dc->SelectedBrush();
    ASSERT_NE(realized, nullptr);
    ASSERT_TRUE(PatBlt(canvas.dc, 0, 0, 8, 1, PATCOPY));
    EXPECT_EQ(dc->SelectedBrush(), realized);
    EXPECT_EQ(canvas.Row(0, 8), "BBBBRRRR");
    SetTextColor(canvas.dc, kGreen);
    ASSERT_TRUE(PatBlt(canvas.dc, 0, 1, 8, 1, PATCOPY));
    EXPECT_EQ(canvas.Row(1, 8), "BBBBGGGG");
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(dc->SelectedBrush()->iSolidColor, 0u);
    DeleteObject(pattern);
    DeleteObject(mono);
}
