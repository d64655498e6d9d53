#include "png_picture.h"

#include <cstdio>

#include <png.h>

namespace job_stream {

bool SavePicture(const Picture& picture, const std::filesystem::path& path) {
    const size_t rowBytes = size_t(picture.width) * size_t(picture.channels);
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bytes.size() != rowBytes * size_t(picture.height)) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, picture.width, picture.height, 8,
                     picture.channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = 0; row < picture.height; ++row) {
            png_write_row(png, picture.bytes.data() + rowBytes * size_t(row));
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

}  // namespace job_stream
