#include "dib_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

uint32_t Read(const std::vector<uint8_t>& file, size_t offset, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(file[offset + i]) << (8 * i);
    return value;
}

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, half-transparent red.
cairo_surface_t* SamplePicture() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    cairo_t* cr = cairo_create(surface);
    const double colours[6][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                                  {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 0.5}};
    for (int i = 0; i < 6; ++i) {
        cairo_set_source_rgba(cr, colours[i][0], colours[i][1], colours[i][2], colours[i][3]);
        cairo_rectangle(cr, i % 3, i / 3, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return surface;
}

class DibFile : public ::testing::Test {
protected:
    void TearDown() override { cairo_surface_destroy(surface_); }
    cairo_surface_t* surface_ = SamplePicture();
};

TEST_F(DibFile, HeadersDescribeABottomUpPictureWithPaddedRows) {
    const struct {
        int bitCount;
        uint32_t colours;
        uint32_t stride;
    } cases[] = {{4, 16, 4}, {8, 256, 4}, {24, 0, 12}, {32, 0, 12}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> file = bitmap_art::EncodeBitmapFile(surface_, c.bitCount);
        const uint32_t bitsOffset = 14 + 40 + c.colours * 4;
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(Read(file, 2, 4), file.size()) << c.bitCount;
        EXPECT_EQ(Read(file, 10, 4), bitsOffset) << c.bitCount;
        EXPECT_EQ(Read(file, 18, 4), 3u);
        EXPECT_EQ(Read(file, 22, 4), 2u) << "positive height: bottom-up";
        EXPECT_EQ(Read(file, 28, 2), static_cast<uint32_t>(c.bitCount));
        EXPECT_EQ(Read(file, 46, 4), c.colours);
        EXPECT_EQ(file.size(), bitsOffset + 2 * c.stride) << c.bitCount;
    }
}

TEST_F(DibFile, TwentyFourBitsStoreTheBottomRowFirstOverWhite) {
    const std::vector<uint8_t> file = bitmap_art::EncodeBitmapFile(surface_, 24);
    const size_t bits = 54;
    // Bottom row first (B, G, R): white, black, half red over white.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + bits, file.begin() + bits + 9),
              (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 127, 127, 255}));
    // Then the top row: red, green, blue.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + bits + 12, file.begin() + bits + 21),
              (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0}));
}

TEST_F(DibFile, ThirtyTwoBitsKeepPremultipliedAlpha) {
    const std::vector<uint8_t> file = bitmap_art::EncodeBitmapFile(surface_, 32);
    const size_t halfRed = 54 + 2 * 4;  // bottom row, third pixel
    EXPECT_EQ(file[halfRed + 3], 128);
    EXPECT_EQ(file[halfRed + 2], 128);
    EXPECT_EQ(file[halfRed + 1], 0);
}

TEST_F(DibFile, PaletteBitsPointAtTheNearestColour) {
    const std::vector<uint8_t> file = bitmap_art::EncodeBitmapFile(surface_, 4);
    const auto entry = [&](int index) {
        return std::vector<uint8_t>(file.begin() + 54 + index * 4,
                                    file.begin() + 54 + index * 4 + 3);
    };
    const size_t topRow = 54 + 16 * 4 + 4;
    const int red = file[topRow] >> 4;
    const int green = file[topRow] & 0x0F;
    const int blue = file[topRow + 1] >> 4;
    EXPECT_EQ(entry(red), (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ(entry(green), (std::vector<uint8_t>{0, 255, 0}));
    EXPECT_EQ(entry(blue), (std::vector<uint8_t>{255, 0, 0}));
}

// A 32 x 32 area of one colour that neither palette holds keeps that colour on average, and the
// surface is left showing, pixel for pixel, the palette colours the file holds.
TEST(DibFilePalettes, AnAreaKeepsItsColourOnAverageAndTheSurfaceShowsTheFile) {
    constexpr int kSide = 32;
    const struct {
        int bitCount;
        int red, green, blue;
    } cases[] = {
        {8, 13, 26, 64},    // dark navy, between the colour cube's levels
        {8, 200, 120, 40},  // orange
        {4, 96, 96, 96},    // grey, between black and the standard greys
        {4, 220, 60, 140},  // pink
    };
    for (const auto& c : cases) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        const std::vector<uint8_t> file = bitmap_art::EncodeBitmapFile(surface, c.bitCount);
        const size_t bits = Read(file, 10, 4);
        const uint32_t stride = kSide * c.bitCount / 8;
        const auto* shown = cairo_image_surface_get_data(surface);
        const int shownStride = cairo_image_surface_get_stride(surface);
        long sum[3] = {};
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const uint8_t packed = file[bits + (kSide - 1 - y) * stride + x * c.bitCount / 8];
                const int index = c.bitCount == 8 ? packed : (x % 2 ? packed & 0x0F : packed >> 4);
                const size_t entry = 54 + index * 4;  // blue, green, red
                uint32_t pixel;
                std::memcpy(&pixel, shown + y * shownStride + x * 4, sizeof pixel);
                ASSERT_EQ(pixel, 0xFF000000u | Read(file, entry, 3))
                    << c.bitCount << " bits, pixel " << x << "," << y;
                for (int channel = 0; channel < 3; ++channel)
                    sum[channel] += file[entry + 2 - channel];
            }
        }
        cairo_surface_destroy(surface);
        const int drawn[3] = {c.red, c.green, c.blue};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(sum[channel] / double(kSide * kSide), drawn[channel], 3.0)
                << c.bitCount << " bits, channel " << channel;
    }
}

TEST(DibFileDepths, RefusesDepthsTheModuleDoesNotHold) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    EXPECT_THROW(bitmap_art::EncodeBitmapFile(surface, 16), std::invalid_argument);
    cairo_surface_destroy(surface);
}

}  // namespace
