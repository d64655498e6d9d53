#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include <platform_extensions.h>

#include "temp_root.h"
#include "test_bitmaps.h"

using namespace platform::gdi;

namespace {

struct ReadBack {
    png_uint_32 storedFormat = 0;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<BYTE> rgb;
};

ReadBack ReadPngAsRgb(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ReadBack result;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return result;
    result.storedFormat = image.format;
    result.width = image.width;
    result.height = image.height;
    image.format = PNG_FORMAT_RGB;
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr));
    return result;
}

std::vector<ULONG> GreyRamp(ULONG count) {
    std::vector<ULONG> colours;
    for (ULONG i = 0; i < count; ++i)
        colours.push_back((i * 7 % 256) | (255 - i % 256) << 8 | 0x400000);
    return colours;
}

TEST(PngFile, SavedPixelsReadBackThroughThePalette) {
    struct Case {
        const char* name;
        ULONG format;
        bool topDown;
        HPALETTE palette;
        std::function<COLORREF(ULONG)> colourOf;
        bool storedIndexed;
    };
    std::vector<ULONG> ramp = GreyRamp(256), sixteen = GreyRamp(16);
    ULONG twoColours[] = {0x0000FF, 0xFF0000};
    const HPALETTE rgb = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    const HPALETTE indexed256 = EngCreatePalette(PAL_INDEXED, 256, ramp.data(), 0, 0, 0);
    const HPALETTE indexed16 = EngCreatePalette(PAL_INDEXED, 16, sixteen.data(), 0, 0, 0);
    const HPALETTE indexed2 = EngCreatePalette(PAL_INDEXED, 2, twoColours, 0, 0, 0);
    const auto swapped = [](ULONG v) { return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF); };
    const auto grey = [](ULONG level) { return level | level << 8 | level << 16; };
    const Case cases[] = {
        {"24 bpp page, PAL_RGB", BMF_24BPP, true, rgb, [](ULONG v) { return v & 0xFFFFFF; }, false},
        {"24 bpp bitmap, PAL_BGR", BMF_24BPP, false, nullptr, swapped, false},
        {"32 bpp bitmap", BMF_32BPP, true, nullptr, swapped, false},
        {"8 bpp indexed", BMF_8BPP, true, indexed256, [&](ULONG v) { return ramp[v]; }, true},
        {"8 bpp grey", BMF_8BPP, false, nullptr, grey, false},
        {"4 bpp indexed", BMF_4BPP, true, indexed16, [&](ULONG v) { return sixteen[v]; }, true},
        {"4 bpp grey", BMF_4BPP, true, nullptr, [&](ULONG v) { return grey(v * 17); }, false},
        {"1 bpp indexed", BMF_1BPP, true, indexed2, [&](ULONG v) { return twoColours[v]; }, true},
        {"1 bpp grey", BMF_1BPP, false, nullptr, [&](ULONG v) { return grey(v * 255); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = NewBitmap({13, 7}, c.format, c.topDown);
        gdi_test::FillWithNoise(bitmap->object, 5);
        const auto file = testing_support::TestRoot() / "surface.png";
        ASSERT_TRUE(SaveSurfaceAsPng(bitmap->object, file, c.palette));
        const ReadBack back = ReadPngAsRgb(file);
        ASSERT_EQ(back.width, 13u);
        ASSERT_EQ(back.height, 7u);
        EXPECT_EQ((back.storedFormat & PNG_FORMAT_FLAG_COLORMAP) != 0, c.storedIndexed);
        for (LONG y = 0; y < 7; ++y) {
            for (LONG x = 0; x < 13; ++x) {
                const COLORREF expected = c.colourOf(gdi_test::Pixel(bitmap->object, x, y));
                const BYTE* at = &back.rgb[(y * 13 + x) * 3];
                ASSERT_EQ(at[0] | at[1] << 8 | at[2] << 16, expected) << x << "," << y;
            }
        }
    }
}

TEST(PngFile, RefusesSurfacesWithoutPixelsAndUnwritableFiles) {
    const HSURF device = EngCreateDeviceSurface(nullptr, {10, 10}, BMF_24BPP);
    EXPECT_FALSE(SaveSurfaceAsPng(*EngLockSurface(device), testing_support::TestRoot() / "a.png"));
    auto bitmap = NewBitmap({4, 4}, BMF_8BPP);
    EXPECT_FALSE(SaveSurfaceAsPng(bitmap->object, testing_support::TestRoot() / "no" / "b.png"));
}

}  // namespace
