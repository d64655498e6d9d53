#include "head_image.h"

#include <algorithm>
#include <string>

#include "png_picture.h"

namespace job_stream {
namespace {

constexpr int kColourPlanes = 6;
constexpr int kFirstOddPosition = 288;
constexpr int kEvenWordsStart = 6;

bool Has768Dots(HeadLayout layout) {
    return layout == HeadLayout::Head768BitsReversed || layout == HeadLayout::Head768BytesSwapped;
}

bool BitsReversed(HeadLayout layout) {
    return layout == HeadLayout::Head672BitsReversed || layout == HeadLayout::Head768BitsReversed;
}

// Word and bit of a head position within one plane.
std::pair<int, int> WordAndBit(int position, HeadLayout layout) {
    if (!Has768Dots(layout)) {
        return {position / 32, position % 32};
    }
    if (position < kFirstOddPosition) {
        return {kEvenWordsStart + position / 16, 2 * (position % 16)};
    }
    const int odd = position - kFirstOddPosition;
    return {odd / 16, 1 + 2 * (odd % 16)};
}

// Words are stored little-endian, then either each byte's bits are reversed or the word's
// bytes swapped.
bool BitAt(std::span<const uint8_t> plane, int word, int bit, HeadLayout layout) {
    const int byteInWord = bit / 8;
    if (BitsReversed(layout)) {
        return plane[word * 4 + byteInWord] & (0x80 >> (bit % 8));
    }
    return plane[word * 4 + (3 - byteInWord)] & (1 << (bit % 8));
}

}  // namespace

std::optional<HeadLayout> HeadLayoutOf(const CardJobSide& side) {
    if (side.Has("RT2")) {
        return HeadLayout::Head672BitsReversed;
    }
    if (side.Has("KEE")) {
        return HeadLayout::Head672BytesSwapped;
    }
    if (side.Has("KEE1") || side.Has("KEE4") || side.Has("KGE2")) {
        return HeadLayout::Head768BitsReversed;
    }
    if (side.Has("KGE")) {
        return HeadLayout::Head768BytesSwapped;
    }
    return std::nullopt;
}

size_t PackedLineBytes(int planes, HeadLayout layout) {
    return static_cast<size_t>(planes) * (Has768Dots(layout) ? 96 : 84);
}

std::vector<uint8_t> UnpackLine(std::span<const uint8_t> line, int planes, HeadLayout layout) {
    std::vector<uint8_t> values(kHeadPositions, 0);
    const size_t planeBytes = PackedLineBytes(1, layout);
    for (int plane = 0; plane < planes; ++plane) {
        const auto bits = line.subspan(plane * planeBytes, planeBytes);
        for (int position = 0; position < kHeadPositions; ++position) {
            const auto [word, bit] = WordAndBit(position, layout);
            if (BitAt(bits, word, bit, layout)) {
                values[position] |= static_cast<uint8_t>(1 << plane);
            }
        }
    }
    return values;
}

DotImage UnpackPanel(const Panel& panel, HeadLayout layout) {
    const int planes = panel.channel == 'K' ? 1 : kColourPlanes;
    const size_t lineBytes = PackedLineBytes(planes, layout);
    if (panel.bytes.size() % lineBytes != 0) {
        throw JobStreamError("panel of " + std::to_string(panel.bytes.size()) +
                                 " bytes is no whole number of " + std::to_string(lineBytes) +
                                 "-byte lines",
                             0);
    }
    DotImage image;
    image.lines = static_cast<int>(panel.bytes.size() / lineBytes);
    image.maxValue = planes == 1 ? 1 : 63;
    for (int line = 0; line < image.lines; ++line) {
        const auto values =
            UnpackLine(std::span(panel.bytes).subspan(line * lineBytes, lineBytes), planes, layout);
        image.values.insert(image.values.end(), values.begin(), values.end());
    }
    return image;
}

bool SavePng(const DotImage& image, const std::filesystem::path& path) {
    Picture picture{image.width, std::max(image.lines, 1), 1, {}};
    picture.bytes.assign(size_t(picture.width) * size_t(picture.height), 255);
    for (size_t i = 0; i < image.values.size() && i < picture.bytes.size(); ++i) {
        picture.bytes[i] = static_cast<uint8_t>(255 - image.values[i] * 255 / image.maxValue);
    }
    return SavePicture(picture, path);
}

}  // namespace job_stream
