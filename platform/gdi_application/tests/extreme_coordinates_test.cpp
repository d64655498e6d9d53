// Coordinates anywhere in the int range: every drawing call draws the part that lands on the
// bitmap and nothing overflows (the sanitizer build runs this table too).
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "memory_canvas.h"

using namespace gdi_test;

namespace {

constexpr int kSide = 16;
using Picture = std::vector<std::string>;

Picture Blank() {
    return Picture(kSide, std::string(kSide, '.'));
}

Picture Filled(char letter) {
    return Picture(kSide, std::string(kSide, letter));
}

Picture Rows(std::initializer_list<int> rows, char letter) {
    Picture picture = Blank();
    for (const int y : rows)
        picture[y] = std::string(kSide, letter);
    return picture;
}

Picture Diagonal(char letter) {
    Picture picture = Blank();
    for (int i = 0; i < kSide; ++i)
        picture[i][i] = letter;
    return picture;
}

Picture LeftColumns(int count, char letter) {
    Picture picture = Blank();
    for (std::string& row : picture)
        row.replace(0, count, std::string(count, letter));
    return picture;
}

BOOL Line(HDC dc, POINT from, POINT to) {
    return MoveToEx(dc, from.x, from.y, nullptr) && LineTo(dc, to.x, to.y);
}

// A source of one row, red then green.
BOOL FromRedGreen(const std::function<BOOL(HDC destination, HDC source)>& blit, HDC dc) {
    const Canvas source({"RG"});
    return blit(dc, source.dc);
}

struct Case {
    const char* name;
    std::function<BOOL(HDC)> draw;
    BOOL answer;
    Picture picture;
};

const Case kCases[] = {
    {"line across the whole range",
     [](HDC dc) {
         return Line(dc, {INT_MIN, 5}, {INT_MAX, 5});
     },
     TRUE, Rows({5}, 'R')},
    {"line down the whole range",
     [](HDC dc) {
         return Line(dc, {3, INT_MAX}, {3, INT_MIN});
     },
     TRUE,
     [] {
         Picture picture = Blank();
         for (std::string& row : picture)
             row[3] = 'R';
         return picture;
     }()},
    {"diagonal corner to corner",
     [](HDC dc) {
         return Line(dc, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX});
     },
     TRUE, Diagonal('R')},
    {"polyline far out and back",
     [](HDC dc) {
         const POINT points[] = {{INT_MIN, 8}, {INT_MAX, 8}, {INT_MAX, INT_MIN}};
         return Polyline(dc, points, 3);
     },
     TRUE, Rows({8}, 'R')},
    {"bezier sweeping out of the int range",
     [](HDC dc) {
         const POINT points[] = {{0, 8}, {INT_MIN, 8}, {INT_MAX, 8}, {15, 8}};
         return PolyBezier(dc, points, 4);
     },
     TRUE, Rows({8}, 'R')},
    {"window origin brings a far line home",
     [](HDC dc) {
         SetWindowOrgEx(dc, INT_MIN, 0, nullptr);
         return Line(dc, {INT_MIN, 3}, {INT_MIN + kSide, 3});
     },
     TRUE, Rows({3}, 'R')},
    {"origins that together leave the int range",
     [](HDC dc) {
         SetWindowOrgEx(dc, INT_MIN, INT_MIN, nullptr);
         SetViewportOrgEx(dc, INT_MAX, INT_MAX, nullptr);
         return Line(dc, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN});
     },
     TRUE, Blank()},
    {"rectangle of the whole range",
     [](HDC dc) { return Rectangle(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, TRUE, Filled('R')},
    {"ellipse of the whole range",
     [](HDC dc) { return Ellipse(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, TRUE, Filled('R')},
    {"round corners of the lowest int",
     [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         return RoundRect(dc, -kSide, -kSide, 2 * kSide, 2 * kSide, INT_MIN, INT_MIN);
     },
     TRUE, Filled('R')},
    {"triangle around the bitmap",
     [](HDC dc) {
         const POINT points[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {0, INT_MAX}};
         return Polygon(dc, points, 3);
     },
     TRUE, Filled('R')},
    {"path bracket far away",
     [](HDC dc) {
         BeginPath(dc);
         Line(dc, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN});
         LineTo(dc, INT_MAX, INT_MAX);
         LineTo(dc, INT_MIN, INT_MAX);
         CloseFigure(dc);
         EndPath(dc);
         return FillPath(dc);
     },
     TRUE, Filled('R')},
    {"pen as wide as the int range",
     [](HDC dc) {
         SelectObject(dc, CreatePen(PS_SOLID, INT_MIN, kGreen));
         return Line(dc, {0, 8}, {15, 8});
     },
     TRUE, Filled('G')},
    {"pattern blit of the whole range",
     [](HDC dc) { return PatBlt(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, PATCOPY); }, TRUE, Blank()},
    {"pattern blit wrapping past the end",
     [](HDC dc) { return PatBlt(dc, INT_MAX, 0, INT_MAX, 4, PATCOPY); }, TRUE, Blank()},
    {"pattern blit from far left to far right",
     [](HDC dc) { return PatBlt(dc, -5, -5, INT_MAX, INT_MAX, PATCOPY); }, TRUE, Filled('R')},
    {"fill of the whole range",
     [](HDC dc) {
         const RECT all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
         return FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
     },
     TRUE, Filled('K')},
    {"brush origin at the ends of the range",
     [](HDC dc) {
         SelectObject(dc, CreateHatchBrush(HS_HORIZONTAL, kRed));
         SetBkMode(dc, TRANSPARENT);
         SetBrushOrgEx(dc, INT_MIN, INT_MAX, nullptr);
         return PatBlt(dc, 0, 0, kSide, kSide, PATCOPY);
     },
     TRUE, Rows({2, 10}, 'R')},
    {"blit from a source far away",
     [](HDC dc) {
         return FromRedGreen(
             [](HDC to, HDC from) {
                 return BitBlt(to, 0, 0, kSide, 1, from, INT_MIN, INT_MIN, SRCCOPY);
             },
             dc);
     },
     TRUE, Blank()},
    {"blit through origins at the ends of the range",
     [](HDC dc) {
         SetViewportOrgEx(dc, INT_MIN + 101, 0, nullptr);
         return FromRedGreen(
             [](HDC to, HDC from) {
                 return BitBlt(to, INT_MAX - 100, 0, 2, 1, from, 0, 0, SRCCOPY);
             },
             dc);
     },
     TRUE,
     [] {
         Picture picture = Blank();
         picture[0].replace(0, 2, "RG");
         return picture;
     }()},
    {"negative blit width of the lowest int",
     [](HDC dc) {
         return FromRedGreen(
             [](HDC to, HDC from) { return BitBlt(to, 0, 0, INT_MIN, 1, from, 0, 0, SRCCOPY); },
             dc);
     },
     TRUE, Blank()},
    {"stretch to the whole range",
     [](HDC dc) {
         return FromRedGreen(
             [](HDC to, HDC from) {
                 SetStretchBltMode(to, COLORONCOLOR);
                 return StretchBlt(to, 0, 0, INT_MAX, INT_MAX, from, 0, 0, 2, 1, SRCCOPY);
             },
             dc);
     },
     TRUE, Filled('R')},
    {"stretch mirrored from the top of the range",
     [](HDC dc) {
         return FromRedGreen(
             [](HDC to, HDC from) {
                 SetStretchBltMode(to, COLORONCOLOR);
                 return StretchBlt(to, INT_MAX, 0, INT_MIN, 1, from, 0, 0, 2, 1, SRCCOPY);
             },
             dc);
     },
     TRUE, Rows({0}, 'G')},
    {"stretch from a source of the whole range",
     [](HDC dc) {
         return FromRedGreen(
             [](HDC to, HDC from) {
                 return StretchBlt(to, 0, 0, 4, 4, from, INT_MIN, INT_MIN, INT_MAX, INT_MAX,
                                   SRCCOPY);
             },
             dc);
     },
     TRUE, Blank()},
    {"DIB stretched far away",
     [](HDC dc) {
         const BITMAPINFO info = Header(1, 1, 24);
         const DWORD pixel = 0x0000FF;
         return StretchDIBits(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 1, 1, &pixel, &info,
                              DIB_RGB_COLORS, SRCCOPY) == 1;
     },
     TRUE, Blank()},
    {"DIB source far away",
     [](HDC dc) {
         const BITMAPINFO info = Header(1, 1, 24);
         const DWORD pixel = 0x0000FF;
         return SetDIBitsToDevice(dc, 0, 0, 1, 1, INT_MAX, INT_MIN, 0, 1, &pixel, &info,
                                  DIB_RGB_COLORS) == 1;
     },
     TRUE, Blank()},
    {"text at the end of the range",
     [](HDC dc) { return TextOutW(dc, INT_MAX, INT_MAX, u"Wide", 4); }, TRUE, Blank()},
    {"text before the start of the range",
     [](HDC dc) { return TextOutW(dc, INT_MIN, INT_MIN, u"Wide", 4); }, TRUE, Blank()},
    {"text advancing the current position past the range",
     [](HDC dc) {
         SetTextAlign(dc, TA_UPDATECP);
         MoveToEx(dc, INT_MAX - 1, INT_MIN, nullptr);
         const INT advances[] = {INT_MAX, INT_MAX};
         ExtTextOutW(dc, 0, 0, 0, nullptr, u"WW", 2, advances);
         POINT position{};
         GetCurrentPositionEx(dc, &position);
         return position.x == INT_MAX && position.y == INT_MIN;
     },
     TRUE, Blank()},
    {"clip rectangle of the whole range",
     [](HDC dc) {
         IntersectClipRect(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
         ExcludeClipRect(dc, 4, INT_MIN, INT_MAX, INT_MAX);
         return PatBlt(dc, 0, 0, kSide, kSide, PATCOPY);
     },
     TRUE, LeftColumns(4, 'R')},
    {"region of the whole range through far origins",
     [](HDC dc) {
         const HRGN region = CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
         SetViewportOrgEx(dc, INT_MAX, INT_MAX, nullptr);
         const BOOL filled = FillRgn(dc, region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         DeleteObject(region);
         return filled;
     },
     TRUE, Filled('K')},
    {"clip box through far origins",
     [](HDC dc) {
         SetViewportOrgEx(dc, INT_MIN, INT_MIN, nullptr);
         RECT box{};
         return GetClipBox(dc, &box) == SIMPLEREGION && box.left == INT_MAX &&
                box.bottom == INT_MAX;
     },
     TRUE, Blank()},
    {"pixels at the ends of the range",
     [](HDC dc) {
         return SetPixel(dc, INT_MIN, INT_MAX, kRed) == CLR_INVALID &&
                GetPixel(dc, INT_MAX, INT_MIN) == CLR_INVALID;
     },
     TRUE, Blank()},
    {"flood fill at the end of the range",
     [](HDC dc) { return ExtFloodFill(dc, INT_MAX, INT_MAX, kWhite, FLOODFILLSURFACE); }, FALSE,
     Blank()},
    {"alpha blend to the end of the range",
     [](HDC dc) {
         return FromRedGreen(
             [](HDC to, HDC from) {
                 return AlphaBlend(to, INT_MAX, INT_MAX, INT_MAX, INT_MAX, from, 0, 0, 2, 1,
                                   {AC_SRC_OVER, 0, 255, 0});
             },
             dc);
     },
     TRUE, Blank()},
};

TEST(ExtremeCoordinates, EveryCallDrawsTheVisiblePartOnly) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(kSide, kSide);
        const HPEN pen = CreatePen(PS_SOLID, 1, kRed);
        const HBRUSH brush = CreateSolidBrush(kRed);
        SelectObject(canvas.dc, pen);
        SelectObject(canvas.dc, brush);
        EXPECT_EQ(c.draw(canvas.dc), c.answer);
        EXPECT_EQ(canvas.Picture(kSide), c.picture);
    }
}

}  // namespace
