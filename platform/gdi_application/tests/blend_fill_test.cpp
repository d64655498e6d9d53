// What the dialogs draw with: AlphaBlend over memory DCs, ExtFloodFill and single pixels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "memory_canvas.h"

using namespace gdi_test;

namespace {

// A memory DC holding a 32 bpp top-down DIB section of one row, the pixels given as BGRA.
class AlphaRow {
public:
    explicit AlphaRow(const std::vector<DWORD>& pixels) {
        const BITMAPINFO info = Header(static_cast<LONG>(pixels.size()), -1, 32);
        dc = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap_);
        std::copy(pixels.begin(), pixels.end(), static_cast<DWORD*>(bits));
    }
    ~AlphaRow() {
        DeleteDC(dc);
        DeleteObject(bitmap_);
    }

    HDC dc = nullptr;
    void* bits = nullptr;

private:
    HBITMAP bitmap_ = nullptr;
};

DWORD Bgra(BYTE red, BYTE green, BYTE blue, BYTE alpha) {
    return DWORD{alpha} << 24 | DWORD{red} << 16 | DWORD{green} << 8 | blue;
}

constexpr BLENDFUNCTION Blend(BYTE constantAlpha, BYTE format) {
    return {AC_SRC_OVER, 0, constantAlpha, format};
}

}  // namespace

// Each channel is s * SCA + (1 - a * SCA) * d, with a the premultiplied source's alpha under
// AC_SRC_ALPHA and 1 without it (all divided by 255, rounded at the end).
TEST(AlphaBlend, ChannelsFollowTheBlendFunction) {
    struct Case {
        const char* name;
        COLORREF destination;
        DWORD source;
        BLENDFUNCTION blend;
        COLORREF expected;
    };
    const Case cases[] = {
        {"half red over white", kWhite, Bgra(128, 0, 0, 128), Blend(255, AC_SRC_ALPHA),
         RGB(255, 127, 127)},
        {"transparent", RGB(10, 20, 30), Bgra(0, 0, 0, 0), Blend(255, AC_SRC_ALPHA),
         RGB(10, 20, 30)},
        {"opaque", RGB(10, 20, 30), Bgra(1, 2, 3, 255), Blend(255, AC_SRC_ALPHA), RGB(1, 2, 3)},
        {"half grey over black", kBlack, Bgra(64, 64, 64, 128), Blend(255, AC_SRC_ALPHA),
         RGB(64, 64, 64)},
        {"constant alpha only", kBlue, Bgra(255, 0, 0, 7), Blend(128, 0), RGB(128, 0, 127)},
        {"constant and per-pixel alpha", kWhite, Bgra(200, 0, 0, 200), Blend(128, AC_SRC_ALPHA),
         RGB(255, 155, 155)},
        {"constant alpha 0", kGreen, Bgra(255, 0, 0, 255), Blend(0, AC_SRC_ALPHA), kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AlphaRow source({c.source});
        Canvas canvas(3, 1);
        Fill(canvas.dc, {1, 0, 2, 1}, c.destination);
        ASSERT_TRUE(AlphaBlend(canvas.dc, 1, 0, 1, 1, source.dc, 0, 0, 1, 1, c.blend));
        EXPECT_EQ(canvas.At(1, 0), c.expected);
        EXPECT_EQ(canvas.At(0, 0), kWhite);
        EXPECT_EQ(canvas.At(2, 0), kWhite);
    }
}

TEST(AlphaBlend, StretchesColourOnColourAndBlendsTheAlphaOfA32BitDestination) {
    const AlphaRow source({Bgra(255, 0, 0, 255), Bgra(0, 0, 255, 255)});
    Canvas canvas(4, 1);
    SetStretchBltMode(canvas.dc, HALFTONE);
    ASSERT_TRUE(AlphaBlend(canvas.dc, 0, 0, 4, 1, source.dc, 0, 0, 2, 1, Blend(255, AC_SRC_ALPHA)));
    EXPECT_EQ(canvas.Row(0, 4), "RRBB");

    AlphaRow destination({Bgra(0, 0, 0, 100)});
    const AlphaRow over({Bgra(128, 0, 0, 128)});
    ASSERT_TRUE(
        AlphaBlend(destination.dc, 0, 0, 1, 1, over.dc, 0, 0, 1, 1, Blend(255, AC_SRC_ALPHA)));
    EXPECT_EQ(*static_cast<const DWORD*>(destination.bits), Bgra(128, 0, 0, 178));
}

TEST(AlphaBlend, RefusesWhatTheCallDoesNotAllow) {
    struct Case {
        const char* name;
        RECT to;    // x, y, width, height
        RECT from;  // x, y, width, height
        BLENDFUNCTION blend;
        bool sameDc;
        bool twentyFourBitSource;
    };
    const BLENDFUNCTION good = Blend(255, AC_SRC_ALPHA);
    const Case cases[] = {
        {"negative destination width", {3, 0, -2, 1}, {0, 0, 2, 1}, good, false, false},
        {"negative source height", {0, 0, 2, 1}, {0, 1, 2, -1}, good, false, false},
        {"source reaching outside", {0, 0, 2, 1}, {1, 0, 2, 1}, good, false, false},
        {"another blend operation", {0, 0, 2, 1}, {0, 0, 2, 1}, {1, 0, 255, 1}, false, false},
        {"blend flags", {0, 0, 2, 1}, {0, 0, 2, 1}, {AC_SRC_OVER, 1, 255, 1}, false, false},
        {"per-pixel alpha of 24 bits", {0, 0, 2, 1}, {0, 0, 2, 1}, good, false, true},
        {"overlapping on one bitmap", {1, 0, 2, 1}, {0, 0, 2, 1}, good, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AlphaRow source({Bgra(255, 0, 0, 255), Bgra(255, 0, 0, 255)});
        const Canvas plain({"RR"});
        AlphaRow destination({0, 0, 0, 0});
        const HDC from = c.sameDc ? destination.dc : c.twentyFourBitSource ? plain.dc : source.dc;
        SetLastError(0);
        EXPECT_FALSE(AlphaBlend(destination.dc, c.to.left, c.to.top, c.to.right, c.to.bottom, from,
                                c.from.left, c.from.top, c.from.right, c.from.bottom, c.blend));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(static_cast<const DWORD*>(destination.bits)[1], 0u);
    }
}

// The area joined to the point through shared edges: of the colour (FLOODFILLSURFACE), or up to
// the border colour (FLOODFILLBORDER), painted with the DC's brush inside the visible region.
TEST(ExtFloodFill, FillsTheJoinedAreaOfTheColourOrUpToTheBorder) {
    const std::vector<std::string> picture = {
        "........", ".KKKKK..", ".K...K..", ".K.K.KG.", ".KKKKK..", "........",
    };
    struct Case {
        const char* name;
        POINT at;
        COLORREF color;
        UINT type;
        RECT clip;
        BOOL answer;
        std::vector<std::string> expected;
    };
    const RECT all{0, 0, 8, 6};
    const std::vector<std::string> inside = {
        "........", ".KKKKK..", ".KRRRK..", ".KRKRKG.", ".KKKKK..", "........",
    };
    const Case cases[] = {
        {"surface inside", {2, 2}, kWhite, FLOODFILLSURFACE, all, TRUE, inside},
        {"border inside", {3, 2}, kBlack, FLOODFILLBORDER, all, TRUE, inside},
        {"surface outside",
         {0, 0},
         kWhite,
         FLOODFILLSURFACE,
         all,
         TRUE,
         {"RRRRRRRR", "RKKKKKRR", "RK...KRR", "RK.K.KGR", "RKKKKKRR", "RRRRRRRR"}},
        {"border outside, through the green pixel",
         {7, 5},
         kBlack,
         FLOODFILLBORDER,
         all,
         TRUE,
         {"RRRRRRRR", "RKKKKKRR", "RK...KRR", "RK.K.KRR", "RKKKKKRR", "RRRRRRRR"}},
        {"surface outside, clipped",
         {0, 0},
         kWhite,
         FLOODFILLSURFACE,
         {0, 0, 4, 6},
         TRUE,
         {"RRRR....", "RKKKKK..", "RK...K..", "RK.K.KG.", "RKKKKK..", "RRRR...."}},
        {"start not of the colour", {1, 1}, kWhite, FLOODFILLSURFACE, all, FALSE, picture},
        {"start on the border", {1, 1}, kBlack, FLOODFILLBORDER, all, FALSE, picture},
        {"start outside the clip", {6, 0}, kWhite, FLOODFILLSURFACE, {0, 0, 4, 6}, FALSE, picture},
        {"start outside the bitmap", {9, 0}, kWhite, FLOODFILLSURFACE, all, FALSE, picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(picture);
        const HBRUSH red = CreateSolidBrush(kRed);
        SelectObject(canvas.dc, red);
        IntersectClipRect(canvas.dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        EXPECT_EQ(ExtFloodFill(canvas.dc, c.at.x, c.at.y, c.color, c.type), c.answer);
        EXPECT_EQ(canvas.Picture(6), c.expected);
        SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(red);
    }
}

// A tab strip's corner: the button-face area that touches the point, and only it.
TEST(ExtFloodFill, DiagonalNeighboursAreNotJoined) {
    Canvas canvas({"G.G", ".G.", "G.G"});
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(ExtFloodFill(canvas.dc, 1, 1, kGreen, FLOODFILLSURFACE));
    EXPECT_EQ(canvas.Picture(3), (std::vector<std::string>{"G.G", ".K.", "G.G"}));
}

TEST(Pixels, SetPixelAnswersTheColourSetAndGetPixelReadsIt) {
    struct Case {
        const char* name;
        WORD bitCount;
        std::vector<COLORREF> table;
        COLORREF color;
        COLORREF set;
    };
    const Case cases[] = {
        {"24 bits", 24, {}, RGB(1, 2, 3), RGB(1, 2, 3)},
        {"16 bits truncate", 16, {}, RGB(7, 7, 7), kBlack},
        {"16 bits repeat", 16, {}, RGB(0x1F, 0x1F, 0x1F), RGB(0x18, 0x18, 0x18)},
        {"nearest of a table", 8, {kBlack, kRed, kWhite}, RGB(200, 10, 10), kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DibHeader info(4, -2, c.bitCount, c.table);
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = CreateDIBSection(dc, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
        SetViewportOrgEx(dc, 1, 0, nullptr);
        EXPECT_EQ(SetPixel(dc, 2, 1, c.color), c.set);
        EXPECT_EQ(GetPixel(dc, 2, 1), c.set);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        EXPECT_EQ(GetPixel(dc, 3, 1), c.set);
        EXPECT_EQ(GetPixel(dc, 2, 1), GetPixel(dc, 0, 0));
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST(Pixels, OutsideTheVisibleRegionAnswerClrInvalid) {
    Canvas canvas(4, 4);
    IntersectClipRect(canvas.dc, 0, 0, 2, 4);
    EXPECT_EQ(SetPixel(canvas.dc, 3, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), CLR_INVALID);
    EXPECT_EQ(canvas.At(3, 0), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 4, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc, 1, 0, kRed), kRed);
    EXPECT_EQ(canvas.Row(0, 4), ".R..");
}
