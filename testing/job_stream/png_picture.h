// Pictures the reader saves for people: 8-bit grey or RGB rows written as PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace job_stream {

struct Picture {
    int width = 0;
    int height = 0;
    int channels = 1;            // 1 grey, 3 red, green, blue
    std::vector<uint8_t> bytes;  // rows top first
};

// False when the file cannot be written or the bytes do not fill the picture.
bool SavePicture(const Picture& picture, const std::filesystem::path& path);

}  // namespace job_stream
