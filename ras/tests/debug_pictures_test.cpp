// While pages are being saved (PLATFORM_SAVE_PAGES), each side's object map is saved beside
// the page as "page-<N>-objects.png" in the colours of the legend (docs/object-map.md).
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include <platform_extensions.h>

#include "card_page.h"
#include "layer_probes.h"
#include "temp_root.h"
#include "test_dibs.h"

namespace {

const std::map<BYTE, COLORREF> kLegend = {
    {0, RGB(255, 255, 255)}, {1, RGB(0, 0, 255)},  {2, RGB(160, 160, 160)}, {4, RGB(255, 0, 0)},
    {8, RGB(0, 0, 0)},       {16, RGB(0, 160, 0)}, {32, RGB(64, 64, 64)},
};

struct Picture {
    LONG width = 0;
    LONG height = 0;
    std::vector<BYTE> rgb;

    COLORREF At(LONG x, LONG y) const {
        const BYTE* pixel = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return RGB(pixel[0], pixel[1], pixel[2]);
    }
};

Picture ReadPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        ADD_FAILURE() << "cannot read " << file;
        return picture;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<LONG>(image.width);
    picture.height = static_cast<LONG>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr));
    return picture;
}

TEST(DebugPicturesTest, TheObjectMapIsSavedBesideThePageInTheLegendsColours) {
    const std::filesystem::path directory = testing_support::TestRoot() / "pictures";
    setenv("PLATFORM_SAVE_PAGES", directory.c_str(), 1);
    UseTestClock();
    InstallCardPrinter(kCardPrinter, kBaltremDriver);
    std::vector<BYTE> kinds;
    SIZEL size{};
    {
        CardPage card(CardDevmode(kBaltremDriver, kCardPrinter));
        const HDC hdc = card.Dc();
        SelectObject(hdc, GetStockObject(BLACK_BRUSH));
        PatBlt(hdc, 20, 20, 100, 60, PATCOPY);
        const HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
        SelectObject(hdc, red);
        PatBlt(hdc, 150, 20, 100, 60, PATCOPY);
        TextOutW(hdc, 300, 40, u"Name", 4);
        SetTextColor(hdc, RGB(0, 0, 200));
        TextOutW(hdc, 300, 80, u"Title", 5);
        const TestDib photo(40, 30, 24), grey(40, 30, 8, GreyRamp(256));
        SetDIBitsToDevice(hdc, 500, 20, 40, 30, 0, 0, 0, 30, photo.Bits(), photo.Info(),
                          DIB_RGB_COLORS);
        SetDIBitsToDevice(hdc, 600, 20, 40, 30, 0, 0, 0, 30, grey.Bits(), grey.Info(),
                          DIB_RGB_COLORS);
        MoveToEx(hdc, 20, 300, nullptr);
        LineTo(hdc, 900, 320);

        size = card.Page().sizlBitmap;
        for (LONG y = 0; y < size.cy; ++y) {
            for (LONG x = 0; x < size.cx; ++x) {
                kinds.push_back(card.KindAt(x, y));
            }
        }
        ASSERT_EQ(EndPage(hdc), 1);
        SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        DeleteObject(red);
    }
    EXPECT_TRUE(platform::spooler::WaitForSpoolerIdle(kCardPrinter, 60000));

    const Picture picture = ReadPng(directory / "page-1-objects.png");
    ASSERT_EQ(picture.width, size.cx);
    ASSERT_EQ(picture.height, size.cy);
    std::map<BYTE, int> seen;
    for (LONG y = 0; y < size.cy; ++y) {
        for (LONG x = 0; x < size.cx; ++x) {
            const BYTE kind = kinds[static_cast<size_t>(y) * size.cx + x];
            ASSERT_TRUE(kLegend.contains(kind)) << int{kind};
            ASSERT_EQ(picture.At(x, y), kLegend.at(kind)) << x << "," << y;
            ++seen[kind];
        }
    }
    EXPECT_EQ(seen.size(), kLegend.size());

    bool pagePicture = false;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        pagePicture |= entry.path().filename().string().ends_with("-page1.png");
    }
    EXPECT_TRUE(pagePicture);
}

}  // namespace
