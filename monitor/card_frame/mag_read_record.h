// The record a card printer answers to a magnetic read (548 bytes, big-endian): a tag, the
// record's length, per track a read flag and a length, then each track's data. The monitor
// relays it unchanged; readers take its values through MagReadTracks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace card_frame {

constexpr size_t kMagReadRecordSize = 548;
constexpr uint32_t kMagReadTag = 0x20510000;
constexpr size_t kMagReadTracks = 3;
constexpr size_t kMagTrackDataSize = 172;
constexpr size_t kMagTrackDataOffset = 32;

struct MagReadTrack {
    bool read;
    std::string_view data;  // within the record's bytes
};

// The three tracks of a record; nothing when the bytes are not a whole record with its tag
// and length, or a track's length is negative or beyond its 172 bytes.
std::optional<std::array<MagReadTrack, kMagReadTracks>> MagReadTracks(
    std::span<const uint8_t> record);
// The tracks' data points into the record, so a record about to be destroyed is refused.
void MagReadTracks(std::vector<uint8_t>&& record) = delete;

}  // namespace card_frame
