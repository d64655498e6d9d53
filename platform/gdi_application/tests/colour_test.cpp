// How colours become pixel values: bit fields, indices past a colour table, and the two-colour
// surfaces (1 bpp DIBs and monochrome device bitmaps).
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include <windows.h>

#include "memory_canvas.h"

using namespace gdi_test;

namespace {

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
