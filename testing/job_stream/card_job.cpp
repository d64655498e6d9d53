#include "card_job.h"

#include <algorithm>

namespace job_stream {
namespace {

constexpr uint8_t kEnq = 0x05, kSoh = 0x01, kFs = 0x1C, kEtx = 0x03;

std::string_view TextOf(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool IsSize(std::string_view field) {
    return field.size() > 3 && field.starts_with("SZ") &&
           std::string_view("BGRK").find(field[2]) != std::string_view::npos &&
           std::all_of(field.begin() + 3, field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PanelSize SizeOf(std::string_view field, size_t offset) {
    uint64_t bytes = 0;
    for (char digit : field.substr(3)) {
        bytes = bytes * 10 + static_cast<uint64_t>(digit - '0');
        if (bytes > UINT32_MAX) {
            throw JobStreamError("panel size too large", offset);
        }
    }
    return {field[2], static_cast<uint32_t>(bytes)};
}

bool IsTrackOption(std::string_view field) {
    return (field.starts_with("MPC") || field.starts_with("BPI")) && field.size() > 3;
}

// "MAG" and the track digit, its options, then the data: up to its end sentinel ("?", or
// 127 for JIS2) before a comma, or to the next comma when it has none.
size_t ReadTrack(std::string_view header, size_t at, size_t offset, CardJobSide& side) {
    MagneticTrack track{header[at + 3] - '0', {}, {}};
    at += 5;
    while (true) {
        const size_t comma = header.find(',', at);
        if (comma == std::string_view::npos || !IsTrackOption(header.substr(at, comma - at))) {
            break;
        }
        track.options.emplace_back(header.substr(at, comma - at));
        at = comma + 1;
    }
    size_t end = std::min(header.find("?,", at), header.find("\x7F,", at));
    end = end != std::string_view::npos ? end + 1 : header.find(',', at);
    if (end == std::string_view::npos) {
        throw JobStreamError("magnetic track without its comma", offset + at);
    }
    track.data = header.substr(at, end - at);
    side.tracks.push_back(std::move(track));
    return end + 1;
}

bool IsTrackStart(std::string_view header, size_t at) {
    return header.substr(at, 3) == "MAG" && at + 4 < header.size() && header[at + 3] >= '0' &&
           header[at + 3] <= '9' && header[at + 4] == ',';
}

// The comma-ended commands; an image side's sizes after them (the last without a comma), or
// an encode-only side's last word.
void ReadHeader(std::string_view header, size_t offset, CardJobSide& side) {
    size_t at = 0;
    while (at < header.size()) {
        if (IsTrackStart(header, at)) {
            at = ReadTrack(header, at, offset, side);
            continue;
        }
        const size_t comma = header.find(',', at);
        if (comma == std::string_view::npos) {
            break;
        }
        side.commands.emplace_back(header.substr(at, comma - at));
        at = comma + 1;
    }
    const std::string_view tail = header.substr(std::min(at, header.size()));
    side.image = tail.empty() || IsSize(tail);
    if (!side.image) {
        side.commands.emplace_back(tail);
        return;
    }
    if (tail.empty()) {
        return;
    }
    while (!side.commands.empty() && IsSize(side.commands.back())) {
        side.sizes.insert(side.sizes.begin(), SizeOf(side.commands.back(), offset));
        side.commands.pop_back();
    }
    side.sizes.push_back(SizeOf(tail, offset));
}

class SideReader {
public:
    SideReader(std::span<const uint8_t> job, size_t& at) : job_(job), at_(at) {}

    CardJobSide Read() {
        CardJobSide side;
        for (; at_ < job_.size() && job_[at_] != kSoh; ++at_) {
            side.enqCount += job_[at_] == kEnq;
        }
        Expect(kSoh, "SOH");
        if (at_ < job_.size() && job_[at_] == ',') {
            side.emptyFirstField = true;
            ++at_;
        }
        const auto fs = std::find(job_.begin() + static_cast<ptrdiff_t>(at_), job_.end(), kFs);
        if (fs == job_.end()) {
            throw JobStreamError("header without FS", at_);
        }
        const size_t end = static_cast<size_t>(fs - job_.begin());
        ReadHeader(TextOf(job_.subspan(at_, end - at_)), at_, side);
        at_ = end + 1;
        if (side.image) {
            for (const PanelSize& size : side.sizes) {
                side.panels.push_back(ReadPanel(size));
            }
        }
        Expect(kEtx, "ETX");
        return side;
    }

private:
    void Expect(uint8_t byte, const char* name) {
        if (at_ >= job_.size() || job_[at_] != byte) {
            throw JobStreamError(std::string("expected ") + name, at_);
        }
        ++at_;
    }

    Panel ReadPanel(const PanelSize& size) {
        if (job_.size() - at_ < size.bytes) {
            throw JobStreamError("panel shorter than its size", at_);
        }
        Panel panel{size.channel,
                    {job_.begin() + static_cast<ptrdiff_t>(at_),
                     job_.begin() + static_cast<ptrdiff_t>(at_ + size.bytes)}};
        at_ += size.bytes;
        Expect(kFs, "FS after a panel");
        Expect(static_cast<uint8_t>(size.channel), "the panel's label");
        Expect(':', "the label's colon");
        return panel;
    }

    std::span<const uint8_t> job_;
    size_t& at_;
};

}  // namespace

JobStreamError::JobStreamError(const std::string& problem, size_t offset)
    : std::runtime_error(problem + " at byte " + std::to_string(offset)), offset_(offset) {}

std::optional<std::string> CardJobSide::Value(std::string_view word) const {
    for (const std::string& command : commands) {
        if (command.starts_with(word)) {
            return command.substr(word.size());
        }
    }
    return std::nullopt;
}

bool CardJobSide::Has(std::string_view command) const {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

CardJob ReadCardJob(std::span<const uint8_t> job) {
    CardJob result;
    size_t at = 0;
    while (at < job.size()) {
        result.sides.push_back(SideReader(job, at).Read());
    }
    if (result.sides.empty()) {
        throw JobStreamError("no card side", 0);
    }
    return result;
}

}  // namespace job_stream
