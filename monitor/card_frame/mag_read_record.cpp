#include "mag_read_record.h"

namespace card_frame {
namespace {

constexpr size_t kLengthOffset = 4;
constexpr size_t kFlagsOffset = 8;
constexpr size_t kLengthsOffset = 20;

uint32_t BigEndianAt(std::span<const uint8_t> bytes, size_t offset) {
    return uint32_t{bytes[offset]} << 24 | uint32_t{bytes[offset + 1]} << 16 |
           uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
}

}  // namespace

std::optional<std::array<MagReadTrack, kMagReadTracks>> MagReadTracks(
    std::span<const uint8_t> record) {
    if (record.size() != kMagReadRecordSize || BigEndianAt(record, 0) != kMagReadTag ||
        BigEndianAt(record, kLengthOffset) != kMagReadRecordSize) {
        return std::nullopt;
    }
    std::array<MagReadTrack, kMagReadTracks> tracks{};
    for (size_t track = 0; track < kMagReadTracks; ++track) {
        const auto length = static_cast<int32_t>(BigEndianAt(record, kLengthsOffset + 4 * track));
        if (length < 0 || static_cast<size_t>(length) > kMagTrackDataSize) {
            return std::nullopt;
        }
        const auto* data = reinterpret_cast<const char*>(record.data()) + kMagTrackDataOffset +
                           track * kMagTrackDataSize;
        tracks[track] = {BigEndianAt(record, kFlagsOffset + 4 * track) != 0,
                         std::string_view(data, static_cast<size_t>(length))};
    }
    return tracks;
}

}  // namespace card_frame
