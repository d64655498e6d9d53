// A reverse-transfer job read back: its packet header, job record, magnetic track block and,
// per side, its 8-bit panels and RGB565 preview. Read by offsets, independently of the
// driver's record types; any field that breaks the frame is a JobStreamError.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "card_job.h"

namespace job_stream {

constexpr int kTarvoPanelDots = 1036;
constexpr int kTarvoPanelLines = 664;
constexpr int kTarvoPreviewWidth = 236;
constexpr int kTarvoPreviewHeight = 148;

struct TarvoSideBlock {
    uint32_t marker = 0;
    uint32_t watermarkKey = 0;
    uint32_t watermarkRotation = 0;
    std::array<uint32_t, 3> colourPower{};
    uint32_t resinPower = 0;
    uint32_t overcoatPower = 0;
};

struct TarvoTrack {
    uint32_t bitCount = 0;
    uint32_t density = 0;
    std::vector<uint8_t> bits;  // 112 bytes
};

struct TarvoTracks {
    uint32_t coercivity = 0;
    uint32_t startPosition = 0;
    uint32_t verify = 0;
    uint32_t jis = 0;
    std::array<TarvoTrack, 3> tracks;
};

// An 8-bit panel: 'Y', 'M', 'C' or 'K', 664 lines of 1036 bytes.
struct TarvoPanel {
    char channel;
    std::vector<uint8_t> bytes;
};

struct TarvoSide {
    std::vector<TarvoPanel> panels;
    std::vector<uint8_t> preview;  // RGB, 3 bytes per pixel, top row first
};

struct TarvoJob {
    uint32_t totalLength = 0;
    uint32_t argument = 0;
    uint32_t copies = 0;
    std::string driverVersion;
    std::string language;
    uint32_t backOnly = 0;
    std::array<TarvoSideBlock, 2> sideBlocks;
    std::optional<TarvoTracks> tracks;
    std::vector<TarvoSide> sides;  // none in an encode-only job

    bool TwoSided() const { return (argument & 0x8000) != 0; }
    bool EncodeOnly() const { return sides.empty(); }
};

TarvoJob ReadTarvoJob(std::span<const uint8_t> job);

}  // namespace job_stream
