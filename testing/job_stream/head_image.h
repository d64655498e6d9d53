// Panels unpacked from the printhead's bit layout into dot images: one row per printhead
// line, one column per head position (0 to 671), a 6-bit value per dot for colour panels and
// 0 or 1 for K. Written from the frame's description of the heads, independently of the
// driver's packers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "card_job.h"

namespace job_stream {

constexpr int kHeadPositions = 672;

enum class HeadLayout {
    Head672BitsReversed,  // family 1
    Head672BytesSwapped,  // the family-2 model 5
    Head768BitsReversed,  // family 3
    Head768BytesSwapped,  // the other family-2 models
};

// The layout a side's header names: family 1 sends "RT2", the family-2 model 5 the K word
// "KEE" alone, family 3 "KEE1", "KEE4" or "KGE2", the other family-2 models "KGE".
std::optional<HeadLayout> HeadLayoutOf(const CardJobSide& side);

struct DotImage {
    int width = kHeadPositions;
    int lines = 0;
    int maxValue = 1;  // 63 for colour panels
    std::vector<uint8_t> values;

    uint8_t At(int position, int line) const { return values[line * width + position]; }
};

// One packed line of `planes` planes (6 colour, 1 K): the value at each head position.
std::vector<uint8_t> UnpackLine(std::span<const uint8_t> line, int planes, HeadLayout layout);
// Bytes of one packed line.
size_t PackedLineBytes(int planes, HeadLayout layout);
// A whole panel; JobStreamError when its length is not a whole number of lines.
DotImage UnpackPanel(const Panel& panel, HeadLayout layout);

// The image as a grey PNG, ink dark; false when the file cannot be written.
bool SavePng(const DotImage& image, const std::filesystem::path& path);

}  // namespace job_stream
