#include "tarvo_job.h"

#include <bit>
#include <cstring>

namespace job_stream {
namespace {

constexpr size_t kHeaderBytes = 64;
constexpr size_t kRecordBytes = 572;
constexpr size_t kTrackBlockBytes = 380;
constexpr size_t kTrackBytes = 112;
constexpr size_t kPanelBytes = size_t{kTarvoPanelDots} * kTarvoPanelLines;
constexpr size_t kPreviewBytes = size_t{kTarvoPreviewWidth} * kTarvoPreviewHeight * 2;
constexpr uint32_t kPrintJobCommand = 3;
constexpr uint32_t kProtocolVersion = 0x00060006;
constexpr uint32_t kEncodeOnlyArgument = 0x10000;
constexpr uint32_t kMagneticFlag = 0x10000;
constexpr uint32_t kPrintFlag = 0x80;
constexpr uint32_t kKnownFlags = 0x80 | 0x8000 | 0x10 | 0x1000 | 0x40000 | 0x10000 | 0xF | 0xF00;
constexpr char kChannels[] = {'Y', 'M', 'C', 'K'};

// Reads the job front to back; every read is checked against the bytes left.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Offset() const { return offset_; }
    std::span<const uint8_t> Take(size_t count, const char* what) {
        if (bytes_.size() - offset_ < count) {
            throw JobStreamError(std::string("job ends inside the ") + what, offset_);
        }
        const auto taken = bytes_.subspan(offset_, count);
        offset_ += count;
        return taken;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

uint32_t U32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

std::string Text(std::span<const uint8_t> bytes, size_t at, size_t size) {
    const char* start = reinterpret_cast<const char*>(bytes.data() + at);
    return std::string(start, strnlen(start, size));
}

void ReadHeader(Cursor& cursor, TarvoJob& job, size_t jobBytes) {
    const size_t at = cursor.Offset();
    const auto header = cursor.Take(kHeaderBytes, "packet header");
    if (std::memcmp(header.data(), "5E1VAN00", 8) != 0) {
        throw JobStreamError("no packet signature", at);
    }
    job.totalLength = U32(header, 8);
    job.argument = U32(header, 16);
    if (U32(header, 12) != kPrintJobCommand) {
        throw JobStreamError("the packet is not a print job", at + 12);
    }
    if (U32(header, 20) != kProtocolVersion) {
        throw JobStreamError("unknown protocol version", at + 20);
    }
    if (job.totalLength != jobBytes) {
        throw JobStreamError("declared length " + std::to_string(job.totalLength) +
                                 " differs from the job's " + std::to_string(jobBytes) + " bytes",
                             at + 8);
    }
    const bool encodeOnly = job.argument == kEncodeOnlyArgument;
    if (!encodeOnly && ((job.argument & ~kKnownFlags) != 0 || !(job.argument & kPrintFlag))) {
        throw JobStreamError("unknown content flags", at + 16);
    }
}

TarvoSideBlock SideBlockAt(std::span<const uint8_t> record, size_t at) {
    TarvoSideBlock block;
    block.marker = U32(record, at);
    block.watermarkKey = U32(record, at + 24);
    block.watermarkRotation = U32(record, at + 76);
    for (size_t i = 0; i < 3; ++i) {
        block.colourPower[i] = U32(record, at + 80 + 4 * i);
    }
    block.resinPower = U32(record, at + 92);
    block.overcoatPower = U32(record, at + 96);
    return block;
}

void ReadRecord(Cursor& cursor, TarvoJob& job) {
    const auto record = cursor.Take(kRecordBytes, "job record");
    job.copies = U32(record, 0);
    job.driverVersion = Text(record, 4, 16);
    job.language = Text(record, 20, 4);
    job.backOnly = U32(record, 24);
    job.sideBlocks = {SideBlockAt(record, 164), SideBlockAt(record, 368)};
}

TarvoTracks ReadTracks(Cursor& cursor) {
    const size_t at = cursor.Offset();
    const auto block = cursor.Take(kTrackBlockBytes, "track block");
    TarvoTracks tracks;
    tracks.coercivity = U32(block, 0);
    tracks.startPosition = U32(block, 4);
    tracks.verify = U32(block, 12);
    tracks.jis = U32(block, 16);
    for (size_t t = 0; t < 3; ++t) {
        const size_t base = 20 + 120 * t;
        TarvoTrack& track = tracks.tracks[t];
        track.bitCount = U32(block, base);
        track.density = U32(block, base + 4);
        track.bits.assign(block.begin() + base + 8, block.begin() + base + 8 + kTrackBytes);
        if (track.bitCount > kTrackBytes * 8) {
            throw JobStreamError("track bit count beyond its block", at + base);
        }
    }
    return tracks;
}

// RGB565 little-endian, bottom row first, into RGB top row first.
std::vector<uint8_t> PreviewPixels(std::span<const uint8_t> packed) {
    std::vector<uint8_t> rgb(size_t{kTarvoPreviewWidth} * kTarvoPreviewHeight * 3);
    for (int y = 0; y < kTarvoPreviewHeight; ++y) {
        const size_t source = size_t(kTarvoPreviewHeight - 1 - y) * kTarvoPreviewWidth * 2;
        for (int x = 0; x < kTarvoPreviewWidth; ++x) {
            const uint32_t pixel = packed[source + 2 * x] | packed[source + 2 * x + 1] << 8;
            uint8_t* out = &rgb[(size_t(y) * kTarvoPreviewWidth + x) * 3];
            out[0] = static_cast<uint8_t>((pixel >> 11) * 255 / 31);
            out[1] = static_cast<uint8_t>(((pixel >> 5) & 63) * 255 / 63);
            out[2] = static_cast<uint8_t>((pixel & 31) * 255 / 31);
        }
    }
    return rgb;
}

TarvoSide ReadSide(Cursor& cursor, uint32_t panelFlags) {
    TarvoSide side;
    for (size_t type = 0; type < 4; ++type) {
        if (panelFlags & (1u << type)) {
            const auto bytes = cursor.Take(kPanelBytes, "panels");
            side.panels.push_back({kChannels[type], {bytes.begin(), bytes.end()}});
        }
    }
    side.preview = PreviewPixels(cursor.Take(kPreviewBytes, "preview"));
    return side;
}

}  // namespace

TarvoJob ReadTarvoJob(std::span<const uint8_t> bytes) {
    Cursor cursor(bytes);
    TarvoJob job;
    ReadHeader(cursor, job, bytes.size());
    ReadRecord(cursor, job);
    if (job.argument & kMagneticFlag) {
        job.tracks = ReadTracks(cursor);
    }
    if (job.argument != kEncodeOnlyArgument) {
        const int sides = job.TwoSided() ? 2 : 1;
        for (int side = 0; side < sides; ++side) {
            job.sides.push_back(ReadSide(cursor, (job.argument >> (8 * side)) & 0xF));
        }
    }
    if (cursor.Offset() != bytes.size()) {
        throw JobStreamError("bytes after the job's last side", cursor.Offset());
    }
    return job;
}

}  // namespace job_stream
