#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "driver_files.h"
#include "layer_probes.h"

namespace {

constexpr char16_t kModule[] = u"C:\\Windows\\system32\\spool\\drivers\\x64\\3\\cvabmps.dll";

struct Bitmap {
    BITMAPINFOHEADER header;
    const BYTE* data;
    DWORD size;
};

std::optional<Bitmap> LoadBitmapResource(HMODULE module, int id) {
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP);
    if (!resource)
        return std::nullopt;
    Bitmap bitmap{};
    bitmap.data = static_cast<const BYTE*>(LoadResource(module, resource));
    bitmap.size = SizeofResource(module, resource);
    if (!bitmap.data || bitmap.size < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    std::memcpy(&bitmap.header, bitmap.data, sizeof(BITMAPINFOHEADER));
    return bitmap;
}

// The pixel at (x, y) from the top of a 24-bit bottom-up bitmap.
COLORREF Pixel24(const Bitmap& bitmap, int x, int y) {
    const LONG stride = ((bitmap.header.biWidth * 24 + 31) / 32) * 4;
    const BYTE* pixel =
        bitmap.data + bitmap.header.biSize + (bitmap.header.biHeight - 1 - y) * stride + x * 3;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

// The pixel at (x, y) from the top of a 24-bit or 8-bit palette bottom-up bitmap.
COLORREF Pixel(const Bitmap& bitmap, int x, int y) {
    if (bitmap.header.biBitCount == 24)
        return Pixel24(bitmap, x, y);
    const LONG stride = ((bitmap.header.biWidth * 8 + 31) / 32) * 4;
    const DWORD colours = bitmap.header.biClrUsed ? bitmap.header.biClrUsed : 256;
    const BYTE* bits = bitmap.data + bitmap.header.biSize + colours * 4;
    const BYTE index = bits[(bitmap.header.biHeight - 1 - y) * stride + x];
    const BYTE* entry = bitmap.data + bitmap.header.biSize + index * 4;  // blue, green, red
    return RGB(entry[2], entry[1], entry[0]);
}

class BitmapModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tools::InstallDriverFiles({u"cvabmps.dll"}));
        module_ = LoadLibraryW(kModule);
        ASSERT_NE(module_, nullptr);
    }

    HMODULE module_ = nullptr;
};

TEST_F(BitmapModule, InitialisesAndTagsEveryResourceUsEnglish) {
    const auto initialize = reinterpret_cast<BOOL (*)()>(GetProcAddress(module_, "DllInitialize"));
    ASSERT_NE(initialize, nullptr);
    EXPECT_TRUE(initialize());
    for (const WORD language : testing_support::ResourceLanguages(module_))
        EXPECT_EQ(language, 1033);
}

TEST_F(BitmapModule, HoldsEachGroupsCountOfPictures) {
    const struct {
        int first;
        int last;
        int count;
    } groups[] = {
        {10760, 11053, 11}, {11146, 11148, 3},  {11230, 11233, 4},  {11632, 11634, 2},
        {11961, 11996, 29}, {12000, 12045, 43}, {12180, 12193, 8},  {12220, 12237, 18},
        {12302, 12341, 8},  {20001, 20029, 19}, {23043, 23099, 24}, {23100, 23193, 87},
        {23450, 23670, 56}, {24111, 24176, 33}, {24297, 24299, 3},  {24300, 24394, 71},
        {24420, 24482, 14}, {24510, 24598, 40}, {24600, 24676, 38},
    };
    int total = 0;
    for (const auto& group : groups) {
        int count = 0;
        for (int id = group.first; id <= group.last; ++id)
            count += FindResourceW(module_, MAKEINTRESOURCEW(id), RT_BITMAP) != nullptr;
        EXPECT_EQ(count, group.count) << group.first << "-" << group.last;
        total += count;
    }
    int all = 0;
    for (int id = 1; id <= 0xFFFF; ++id)
        all += FindResourceW(module_, MAKEINTRESOURCEW(id), RT_BITMAP) != nullptr;
    EXPECT_EQ(total, 511);
    EXPECT_EQ(all, 511) << "pictures outside the groups";
}

TEST_F(BitmapModule, EveryPictureThePagesNameLoadsAsABottomUpBitmap) {
    const std::vector<int> named = {
        10760, 10838, 10839, 11002, 11004, 11005, 11006, 11007, 11051, 11052, 11053, 11146, 11147,
        11148, 11230, 11231, 11232, 11233, 11632, 11634, 11961, 11962, 11963, 11964, 11965, 11966,
        11967, 11968, 11969, 11970, 11971, 11972, 11973, 11974, 11975, 11976, 11977, 11980, 11981,
        11985, 11996, 12000, 12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008, 12009, 12010,
        12011, 12012, 12013, 12014, 12015, 12016, 12020, 12039, 12180, 12181, 12182, 12183, 12190,
        12191, 12192, 12193, 12220, 12221, 12222, 12223, 12224, 12225, 12226, 12227, 12228, 12229,
        12230, 12231, 12232, 12233, 12234, 12235, 12236, 12237, 12302, 12303, 12320, 12321, 20001,
        20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009, 20010, 20011, 20012, 20013, 20014,
        20024, 20025, 20026, 20027, 20029, 23043, 23044, 23045, 23072, 23077, 23078, 23079, 23080,
        23081, 23082, 23083, 23084, 23088, 23090, 23093, 23094, 23096, 23098, 23099, 23100, 23101,
        23102, 23103, 23104, 23105, 23106, 23107, 23109, 23110, 23111, 23112, 23113, 23114, 23115,
        23122, 23123, 23124, 23126, 23127, 23128, 23129, 23130, 23131, 23132, 23134, 23135, 23136,
        23137, 23138, 23139, 23140, 23141, 23143, 23144, 23146, 23147, 23149, 23150, 23152, 23153,
        23155, 23156, 23157, 23158, 23159, 23160, 23161, 23162, 23163, 23164, 23165, 23166, 23167,
        23168, 23169, 23170, 23171, 23172, 23174, 23175, 23177, 23178, 23179, 23180, 23181, 23182,
        23183, 23184, 23185, 23186, 23187, 23188, 23189, 23190, 23191, 23192, 23193, 23450, 23451,
        23452, 23453, 23454, 23455, 23500, 23501, 23502, 23503, 23504, 23505, 23506, 23507, 23508,
        23509, 23510, 23511, 23512, 23550, 23551, 23552, 23553, 23554, 23555, 23556, 23557, 23558,
        23559, 23560, 23600, 23601, 23602, 23603, 23604, 23650, 23651, 23652, 23653, 23654, 23655,
        23656, 23657, 23658, 23659, 23660, 23661, 23662, 23663, 23664, 23665, 23666, 23667, 23668,
        23669, 23670, 24111, 24112, 24113, 24114, 24116, 24118, 24120, 24122, 24124, 24126, 24128,
        24130, 24134, 24136, 24138, 24140, 24142, 24143, 24144, 24146, 24148, 24150, 24152, 24154,
        24156, 24158, 24160, 24162, 24164, 24166, 24172, 24174, 24176, 24297, 24301, 24302, 24303,
        24304, 24305, 24306, 24307, 24310, 24311, 24312, 24313, 24314, 24315, 24316, 24317, 24318,
        24319, 24320, 24321, 24322, 24323, 24324, 24325, 24330, 24331, 24332, 24333, 24334, 24338,
        24339, 24340, 24341, 24342, 24350, 24351, 24352, 24353, 24360, 24361, 24362, 24363, 24364,
        24365, 24366, 24370, 24371, 24372, 24373, 24374, 24375, 24376, 24377, 24378, 24379, 24380,
        24381, 24382, 24383, 24384, 24385, 24386, 24387, 24388, 24389, 24390, 24391, 24392, 24393,
        24394, 24420, 24421, 24422, 24423, 24424, 24425, 24426, 24427, 24428, 24429, 24430, 24480,
        24481, 24482, 24510, 24511, 24512, 24513, 24514, 24515, 24530, 24532, 24534, 24536, 24538,
        24540, 24542, 24544, 24546, 24548, 24550, 24552, 24554, 24556, 24558, 24560, 24562, 24564,
        24566, 24568, 24570, 24572, 24574, 24576, 24578, 24580, 24582, 24584, 24588, 24590, 24592,
        24594, 24595, 24598, 24600, 24602, 24604, 24606, 24608, 24610, 24612, 24614, 24616, 24618,
        24620, 24622, 24624, 24626, 24628, 24630, 24631, 24634, 24635, 24636, 24637, 24638, 24650,
        24652, 24654, 24656, 24658, 24660, 24662, 24664, 24666, 24668, 24670, 24672, 24674, 24676,
    };
    for (const int id : named) {
        const std::optional<Bitmap> bitmap = LoadBitmapResource(module_, id);
        ASSERT_TRUE(bitmap) << id;
        const BITMAPINFOHEADER& header = bitmap->header;
        EXPECT_GT(header.biHeight, 0) << id << " is not bottom-up";
        EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB)) << id;
        const DWORD colours = header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
        const DWORD tableSize = (header.biClrUsed ? header.biClrUsed : colours) * 4;
        const DWORD stride = ((header.biWidth * header.biBitCount + 31) / 32) * 4;
        EXPECT_EQ(bitmap->size, header.biSize + tableSize + stride * header.biHeight) << id;
    }
}

TEST_F(BitmapModule, PicturesHaveTheirGroupsDepthAndSize) {
    const struct {
        int id;
        LONG width;
        LONG height;
        WORD bitCount;
    } cases[] = {
        {10838, 56, 56, 8},    // stripe-card icon, palette
        {11051, 110, 67, 24},  // colour gauge beside the power labels
        {10839, 141, 95, 24},  // tabbed encoding picture
        {11005, 59, 51, 24},   // Save page pictures
        {11632, 32, 18, 4},    // tick mark
        {11634, 32, 18, 4},    // arrow mark
        {24510, 92, 29, 32},   // colour-format button, alpha-blended
        {24600, 76, 50, 32},   // alpha-blended printer picture
    };
    for (const auto& c : cases) {
        const std::optional<Bitmap> bitmap = LoadBitmapResource(module_, c.id);
        ASSERT_TRUE(bitmap) << c.id;
        EXPECT_EQ(bitmap->header.biWidth, c.width) << c.id;
        EXPECT_EQ(bitmap->header.biHeight, c.height) << c.id;
        EXPECT_EQ(bitmap->header.biBitCount, c.bitCount) << c.id;
    }
}

TEST_F(BitmapModule, WatermarkKeysStandOnTheGreenKeyColour) {
    for (int id = 11961; id <= 11996; ++id) {
        const std::optional<Bitmap> bitmap = LoadBitmapResource(module_, id);
        if (!bitmap)
            continue;
        ASSERT_EQ(bitmap->header.biBitCount, 24) << id;
        EXPECT_EQ(Pixel24(*bitmap, 0, 0), RGB(0, 128, 0)) << id;
        EXPECT_EQ(Pixel24(*bitmap, bitmap->header.biWidth - 1, bitmap->header.biHeight - 1),
                  RGB(0, 128, 0))
            << id;
    }
}

// The card-size and image-position diagrams keep their dimension labels inside the picture: no
// ink in the three columns along the right edge, beside the vertical dimension line.
TEST_F(BitmapModule, DiagramsKeepTheirLabelsInsideThePicture) {
    for (const int id : {20024, 20025, 20026, 20027, 20029}) {
        const std::optional<Bitmap> bitmap = LoadBitmapResource(module_, id);
        ASSERT_TRUE(bitmap) << id;
        ASSERT_TRUE(bitmap->header.biBitCount == 24 || bitmap->header.biBitCount == 8) << id;
        int ink = 0;
        for (LONG x = bitmap->header.biWidth - 3; x < bitmap->header.biWidth; ++x) {
            for (LONG y = 0; y < bitmap->header.biHeight; ++y) {
                const COLORREF pixel = Pixel(*bitmap, x, y);
                ink += std::min({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}) < 150;
            }
        }
        EXPECT_EQ(ink, 0) << id;
    }
}

}  // namespace
