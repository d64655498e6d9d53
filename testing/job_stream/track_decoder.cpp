#include "track_decoder.h"

#include <vector>

namespace job_stream {
namespace {

struct CharacterFormat {
    uint32_t dataBits;
    char base;
    bool oddParity;
};

bool BitAt(std::span<const uint8_t> bits, uint32_t index) {
    return (bits[index / 8] >> (7 - index % 8)) & 1;
}

// The characters as they lie on the stripe: data bits least significant first, then the
// parity bit. The LRC, the last character, covers the characters from `lrcFrom` on.
std::optional<DecodedTrack> DecodeCharacters(std::span<const uint8_t> bits, uint32_t bitCount,
                                             const CharacterFormat& format, size_t lrcFrom) {
    const uint32_t width = format.dataBits + 1;
    if (bitCount == 0 || bitCount % width != 0 || bitCount > bits.size() * 8) {
        return std::nullopt;
    }
    DecodedTrack track;
    std::vector<uint32_t> values;
    for (uint32_t start = 0; start < bitCount; start += width) {
        uint32_t value = 0;
        uint32_t ones = 0;
        for (uint32_t bit = 0; bit < width; ++bit) {
            const bool set = BitAt(bits, start + bit);
            ones += set;
            if (set && bit < format.dataBits) {
                value |= 1u << bit;
            }
        }
        track.parityOk = track.parityOk && (ones % 2 == 1) == format.oddParity;
        values.push_back(value);
    }
    uint32_t lrc = 0;
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        lrc ^= i >= lrcFrom ? values[i] : 0;
        track.text += static_cast<char>(format.base + static_cast<int>(values[i]));
    }
    track.lrcOk = lrc == values.back();
    return track;
}

std::optional<DecodedTrack> DecodeRaw(std::span<const uint8_t> bits, uint32_t bitCount, bool hex) {
    if (bitCount > bits.size() * 8) {
        return std::nullopt;
    }
    DecodedTrack track;
    if (!hex) {
        for (uint32_t i = 0; i < bitCount; ++i) {
            track.text += BitAt(bits, i) ? '1' : '0';
        }
        return track;
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (uint32_t i = 0; i < (bitCount + 7) / 8; ++i) {
        track.text += kDigits[bits[i] >> 4];
        track.text += kDigits[bits[i] & 15];
    }
    return track;
}

}  // namespace

std::optional<DecodedTrack> DecodeTrack(std::span<const uint8_t> bits, uint32_t bitCount,
                                        TrackCoding coding) {
    switch (coding) {
        case TrackCoding::Alphanumeric:
            return DecodeCharacters(bits, bitCount, {6, 0x20, true}, 0);
        case TrackCoding::Numeric:
            return DecodeCharacters(bits, bitCount, {4, 0x30, true}, 0);
        case TrackCoding::Jis2:
            return DecodeCharacters(bits, bitCount, {7, 0, false}, 1);
        case TrackCoding::Binary:
            return DecodeRaw(bits, bitCount, false);
        case TrackCoding::Hex:
            return DecodeRaw(bits, bitCount, true);
    }
    return std::nullopt;
}

TrackCoding LikelyCoding(std::span<const uint8_t> bits, uint32_t bitCount, bool jisTrack) {
    if (jisTrack) {
        return TrackCoding::Jis2;
    }
    for (TrackCoding coding : {TrackCoding::Alphanumeric, TrackCoding::Numeric}) {
        const auto track = DecodeTrack(bits, bitCount, coding);
        if (track && track->parityOk && track->lrcOk) {
            return coding;
        }
    }
    return TrackCoding::Hex;
}

}  // namespace job_stream
