#include "watermark_image.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr BYTE kSegmentStart = 0xFF;
constexpr BYTE kStartOfImage = 0xD8;
constexpr BYTE kApp0 = 0xE0;
constexpr size_t kLengthOffset = 2;
constexpr size_t kMarkerOffset = 4;
constexpr size_t kSequenceOffset = 20;
constexpr size_t kPayloadOffset = 22;
constexpr std::string_view kMarker{"PELSOIDLUMIVANE\0", 16};
constexpr size_t kHeaderBytesBeforeLength = 2;  // FF E0: not counted in L
constexpr size_t kLengthBeforePayload = kPayloadOffset - kHeaderBytesBeforeLength;

// The file as a bounded sequence of bytes: every read states how far it reaches.
class FileBytes {
public:
    FileBytes(const BYTE* file, size_t size) : file_(file), size_(size) {}
    bool Holds(size_t offset, size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    BYTE At(size_t offset) const { return file_[offset]; }
    size_t BigEndian16(size_t offset) const {
        return static_cast<size_t>(file_[offset]) << 8 | file_[offset + 1];
    }
    bool HasMarkerAt(size_t segment) const {
        return Holds(segment + kMarkerOffset, kMarker.size()) && StartsLikeMarkerAt(segment);
    }
    // Whether the bytes the file holds where a segment's marker stands begin like the marker.
    bool StartsLikeMarkerAt(size_t segment) const {
        const size_t start = segment + kMarkerOffset;
        const size_t count = start < size_ ? std::min(kMarker.size(), size_ - start) : 0;
        return std::equal(file_ + start, file_ + start + count, kMarker.begin());
    }
    const BYTE* From(size_t offset) const { return file_ + offset; }
    size_t Size() const { return size_; }

private:
    const BYTE* file_;
    size_t size_;
};

ptrdiff_t Refuse(const char* message) {
    std::fputs(message, stderr);
    return -1;
}

}  // namespace

ptrdiff_t FindWatermarkSegment(const BYTE* file, size_t size) {
    const FileBytes bytes(file, size);
    if (!bytes.Holds(0, 2) || bytes.At(0) != kSegmentStart || bytes.At(1) != kStartOfImage)
        return Refuse("Invalid JPEG JFIF file (invalid SOI).\n");
    size_t segment = 2;
    while (true) {
        if (!bytes.Holds(segment, 1))
            return Refuse("Invalid JPEG JFIF file (too large).\n");
        if (bytes.At(segment) != kSegmentStart)
            return Refuse("Invalid JPEG JFIF file (invalid segment).\n");
        if (!bytes.Holds(segment + 1, 1))
            return Refuse("Invalid JPEG JFIF file (too large).\n");
        if (bytes.At(segment + 1) != kApp0)
            return Refuse("Invalid JPEG JFIF file (no Lumivane).\n");
        if (!bytes.Holds(segment + kLengthOffset, 2))
            return Refuse("Invalid JPEG JFIF file (too large).\n");
        if (bytes.HasMarkerAt(segment))
            return static_cast<ptrdiff_t>(segment);
        segment += bytes.BigEndian16(segment + kLengthOffset) + kHeaderBytesBeforeLength;
        if (segment >= size)
            return Refuse("Invalid JPEG JFIF file (too large).\n");
    }
}

size_t ExtractWatermarkPayload(BYTE* destination, size_t capacity, const BYTE* file, size_t size) {
    if (destination == nullptr || file == nullptr)
        return 0;
    const ptrdiff_t first = FindWatermarkSegment(file, size);
    if (first < 0)
        return 0;
    const FileBytes bytes(file, size);
    size_t payload = 0;
    size_t sequence = 0;
    for (auto segment = static_cast<size_t>(first); segment < size; ++sequence) {
        if (bytes.At(segment) != kSegmentStart || !bytes.Holds(segment, 2))
            return 0;
        if (bytes.At(segment + 1) != kApp0 || !bytes.StartsLikeMarkerAt(segment))
            break;
        if (!bytes.Holds(segment, kPayloadOffset))
            return 0;  // a marker segment cut off before its sequence number
        const size_t length = bytes.BigEndian16(segment + kLengthOffset);
        if (bytes.BigEndian16(segment + kSequenceOffset) != sequence ||
            length < kLengthBeforePayload)
            return 0;
        const size_t chunk = length - kLengthBeforePayload;
        if (!bytes.Holds(segment + kPayloadOffset, chunk) || chunk > capacity - payload)
            return 0;
        std::copy_n(bytes.From(segment + kPayloadOffset), chunk, destination + payload);
        payload += chunk;
        segment += length + kHeaderBytesBeforeLength;
    }
    return payload;
}
