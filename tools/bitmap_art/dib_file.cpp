#include "dib_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace bitmap_art {
namespace {

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

std::vector<Rgb> Palette(int bitCount) {
    std::vector<Rgb> palette;
    if (bitCount == 4) {
        static const std::array<Rgb, 16> kStandard = {{
            {0, 0, 0},
            {128, 0, 0},
            {0, 128, 0},
            {128, 128, 0},
            {0, 0, 128},
            {128, 0, 128},
            {0, 128, 128},
            {192, 192, 192},
            {128, 128, 128},
            {255, 0, 0},
            {0, 255, 0},
            {255, 255, 0},
            {0, 0, 255},
            {255, 0, 255},
            {0, 255, 255},
            {255, 255, 255},
        }};
        return {kStandard.begin(), kStandard.end()};
    }
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                   static_cast<uint8_t>(b * 51)});
    for (int grey = 0; grey < 40; ++grey) {
        const auto level = static_cast<uint8_t>(3 + grey * 252 / 39);
        palette.push_back({level, level, level});
    }
    return palette;
}

uint8_t NearestIndex(const std::vector<Rgb>& palette, Rgb colour) {
    thread_local std::unordered_map<uint64_t, uint8_t> known;
    const uint64_t key = (static_cast<uint64_t>(palette.size()) << 24) | (colour.red << 16) |
                         (colour.green << 8) | colour.blue;
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].red - colour.red;
        const int dg = palette[i].green - colour.green;
        const int db = palette[i].blue - colour.blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return known[key] = static_cast<uint8_t>(best);
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A premultiplied ARGB32 pixel laid over white.
Rgb OverWhite(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    const auto channel = [&](int shift) {
        return static_cast<uint8_t>(((pixel >> shift) & 0xFF) + (255 - alpha));
    };
    return {channel(16), channel(8), channel(0)};
}

uint8_t Clamp(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Lays the picture over white and reduces it to the palette with Floyd-Steinberg error
// diffusion, so that an area keeps its colour on average. The surface is left showing the
// palette colours chosen; returns their indices, top row first.
std::vector<uint8_t> ReduceToPalette(cairo_surface_t* surface, const std::vector<Rgb>& palette) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
    // Sixteenths of the error carried into this row and the next, one pixel of margin each side.
    using Error = std::array<int, 3>;
    std::vector<Error> error(width + 2);
    std::vector<Error> nextError(width + 2);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        std::fill(nextError.begin(), nextError.end(), Error{});
        for (int x = 0; x < width; ++x) {
            const Rgb drawn = OverWhite(row[x]);
            const Error& carried = error[x + 1];
            const Error wanted = {drawn.red + carried[0] / 16, drawn.green + carried[1] / 16,
                                  drawn.blue + carried[2] / 16};
            const uint8_t index =
                NearestIndex(palette, {Clamp(wanted[0]), Clamp(wanted[1]), Clamp(wanted[2])});
            const Rgb& held = palette[index];
            indices[static_cast<size_t>(y) * width + x] = index;
            row[x] = 0xFF000000u | (held.red << 16) | (held.green << 8) | held.blue;
            const Error left = {wanted[0] - held.red, wanted[1] - held.green,
                                wanted[2] - held.blue};
            for (int c = 0; c < 3; ++c) {
                error[x + 2][c] += left[c] * 7;
                nextError[x][c] += left[c] * 3;
                nextError[x + 1][c] += left[c] * 5;
                nextError[x + 2][c] += left[c];
            }
        }
        std::swap(error, nextError);
    }
    cairo_surface_mark_dirty(surface);
    return indices;
}

}  // namespace

std::vector<uint8_t> EncodeBitmapFile(cairo_surface_t* surface, int bitCount) {
    if (bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        throw std::invalid_argument("unsupported bit count");
    cairo_surface_flush(surface);
    const std::vector<Rgb> palette = bitCount <= 8 ? Palette(bitCount) : std::vector<Rgb>{};
    const std::vector<uint8_t> indices =
        bitCount <= 8 ? ReduceToPalette(surface, palette) : std::vector<uint8_t>{};
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int sourceStride = cairo_image_surface_get_stride(surface);
    const uint8_t* source = cairo_image_surface_get_data(surface);
    const uint32_t stride = ((width * bitCount + 31) / 32) * 4;
    const uint32_t bitsOffset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;

    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    PutLittleEndian(file, bitsOffset + stride * height, 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, bitsOffset, 4);
    PutLittleEndian(file, 40, 4);
    PutLittleEndian(file, width, 4);
    PutLittleEndian(file, height, 4);  // positive: bottom-up
    PutLittleEndian(file, 1, 2);
    PutLittleEndian(file, bitCount, 2);
    PutLittleEndian(file, 0, 4);  // BI_RGB
    PutLittleEndian(file, stride * height, 4);
    PutLittleEndian(file, 2835, 4);
    PutLittleEndian(file, 2835, 4);
    PutLittleEndian(file, static_cast<uint32_t>(palette.size()), 4);
    PutLittleEndian(file, 0, 4);
    for (const Rgb& entry : palette) {
        file.push_back(entry.blue);
        file.push_back(entry.green);
        file.push_back(entry.red);
        file.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const uint32_t*>(source + y * sourceStride);
        std::vector<uint8_t> bits(stride, 0);
        for (int x = 0; x < width; ++x) {
            if (bitCount == 32) {
                for (int i = 0; i < 4; ++i)
                    bits[x * 4 + i] = static_cast<uint8_t>(row[x] >> (8 * i));
                continue;
            }
            if (bitCount == 24) {
                const Rgb colour = OverWhite(row[x]);
                bits[x * 3] = colour.blue;
                bits[x * 3 + 1] = colour.green;
                bits[x * 3 + 2] = colour.red;
                continue;
            }
            const uint8_t index = indices[static_cast<size_t>(y) * width + x];
            if (bitCount == 8)
                bits[x] = index;
            else
                bits[x / 2] |= index << (x % 2 ? 0 : 4);
        }
        file.insert(file.end(), bits.begin(), bits.end());
    }
    return file;
}

}  // namespace bitmap_art
