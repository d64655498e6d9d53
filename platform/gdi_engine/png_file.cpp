#include <vector>

#include <png.h>

#include <platform_extensions.h>

#include "gdi_engine/palette.h"
#include "gdi_engine/pixel_access.h"

namespace platform::gdi {
namespace {

struct PngPicture {
    png_uint_32 format;
    std::vector<BYTE> pixels;
    std::vector<BYTE> colormap;  // RGB triples
};

template <typename Convert>
std::vector<BYTE> ConvertPixels(const SURFOBJ& surface, size_t bytesPerPixel, Convert convert) {
    const LONG width = surface.sizlBitmap.cx;
    std::vector<BYTE> out(static_cast<size_t>(width) * surface.sizlBitmap.cy * bytesPerPixel);
    std::vector<ULONG> row(width);
    BYTE* at = out.data();
    for (LONG y = 0; y < surface.sizlBitmap.cy; ++y) {
        ReadPixels(surface, 0, y, width, row.data());
        for (ULONG value : row)
            at = convert(value, at);
    }
    return out;
}

PngPicture RgbPicture(const SURFOBJ& surface, const Palette& palette) {
    return {PNG_FORMAT_RGB,
            ConvertPixels(surface, 3,
                          [&](ULONG value, BYTE* at) {
                              const COLORREF color = palette.ColorOf(value);
                              for (int c = 0; c < 3; ++c)
                                  *at++ = static_cast<BYTE>(color >> (8 * c));
                              return at;
                          }),
            {}};
}

PngPicture IndexedPicture(const SURFOBJ& surface, const Palette& palette) {
    const size_t entries = std::min<size_t>(palette.Colors().size(), 256);
    PngPicture picture{PNG_FORMAT_RGB_COLORMAP,
                       ConvertPixels(surface, 1,
                                     [&](ULONG value, BYTE* at) {
                                         *at++ = static_cast<BYTE>(value < entries ? value : 0);
                                         return at;
                                     }),
                       {}};
    for (size_t i = 0; i < entries; ++i) {
        for (int c = 0; c < 3; ++c)
            picture.colormap.push_back(static_cast<BYTE>(palette.Colors()[i] >> (8 * c)));
    }
    return picture;
}

PngPicture GreyPicture(const SURFOBJ& surface) {
    const ULONG maximum = PixelValueMask(surface.iBitmapFormat);
    return {PNG_FORMAT_GRAY,
            ConvertPixels(surface, 1,
                          [&](ULONG value, BYTE* at) {
                              *at++ = static_cast<BYTE>(value * 255 / maximum);
                              return at;
                          }),
            {}};
}

PngPicture PictureOf(const SURFOBJ& surface, const Palette* palette) {
    const bool indexedFormat = BitsPerPixel(surface.iBitmapFormat) <= 8;
    if (palette && palette->Mode() == PAL_INDEXED && indexedFormat && !palette->Colors().empty()) {
        return IndexedPicture(surface, *palette);
    }
    if (palette)
        return RgbPicture(surface, *palette);
    if (indexedFormat)
        return GreyPicture(surface);
    return RgbPicture(surface, *DefaultPaletteOf(surface.iBitmapFormat));
}

}  // namespace

bool SaveSurfaceAsPng(const SURFOBJ& surface, const std::filesystem::path& file, HPALETTE palette) {
    if (!IsDrawable(&surface))
        return false;
    const auto found = palette ? FindPalette(palette) : nullptr;
    const PngPicture picture = PictureOf(surface, found.get());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.sizlBitmap.cx);
    image.height = static_cast<png_uint_32>(surface.sizlBitmap.cy);
    image.format = picture.format;
    image.colormap_entries = static_cast<png_uint_32>(picture.colormap.size() / 3);
    const bool written =
        png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0,
                                picture.colormap.empty() ? nullptr : picture.colormap.data());
    png_image_free(&image);
    return written;
}

}  // namespace platform::gdi
