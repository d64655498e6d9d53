// Stretching and DIB transfers: mirrored extents, sources outside their bitmap, and scan lines
// counted from the bottom row.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "memory_canvas.h"

using namespace gdi_test;

namespace {

// Letters of the first pixel of each 4-byte row of 24-bit DIB bits, in memory order; '-' for
// rows still holding 0xAAAAAA.
std::string RowsInMemory(const DWORD* rows, size_t count) {
    std::string letters;
    for (size_t i = 0; i < count; ++i) {
        const DWORD bgr = rows[i] & 0xFFFFFF;
        letters += bgr == 0xAAAAAA ? '-' : LetterOf(RGB(bgr >> 16, (bgr >> 8) & 0xFF, bgr & 0xFF));
    }
    return letters;
}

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
        const Canvas source({"RGBK"});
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
        const Canvas column({"K", "B", "G", "R"});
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
