// Pens and the shapes they outline: pen objects as the system makes them, cosmetic styles in
// device pixels with their gaps, and where a rectangle's outline starts.
#include <cstddef>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "memory_canvas.h"

using namespace gdi_test;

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
