// A card job of families 1 to 3 read back into its sides: each side's header commands, its
// magnetic tracks, its panel sizes and its panels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace job_stream {

// A job that does not follow the frame; `what()` says where.
class JobStreamError : public std::runtime_error {
public:
    JobStreamError(const std::string& problem, size_t offset);
    size_t Offset() const { return offset_; }

private:
    size_t offset_;
};

struct MagneticTrack {
    int track;                         // the digit after "MAG"
    std::vector<std::string> options;  // "MPC5", "BPI75"
    std::string data;                  // with its sentinels
};

struct PanelSize {
    char channel;  // 'B' yellow, 'G' magenta, 'R' cyan, 'K'
    uint32_t bytes;
};

struct Panel {
    char channel;
    std::vector<uint8_t> bytes;
};

struct CardJobSide {
    size_t enqCount = 0;
    bool emptyFirstField = false;
    // The header's fields without their commas, tracks left out. A field may be a free text
    // that holds commas of its own: it then reads as several fields.
    std::vector<std::string> commands;
    std::vector<MagneticTrack> tracks;
    bool image = false;  // sizes and panels follow the header
    std::vector<PanelSize> sizes;
    std::vector<Panel> panels;

    // The rest of the first command that begins with `word` ("NOC" -> "1").
    std::optional<std::string> Value(std::string_view word) const;
    bool Has(std::string_view command) const;
};

struct CardJob {
    std::vector<CardJobSide> sides;
};

CardJob ReadCardJob(std::span<const uint8_t> job);

}  // namespace job_stream
