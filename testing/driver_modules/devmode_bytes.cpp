#include "devmode_bytes.h"

#include <algorithm>
#include <cstring>

#include "devmode_sanitize.h"

DevmodeBytes BytesOf(const DriverDevmode& devmode) {
    DevmodeBytes bytes;
    std::memcpy(bytes.data(), &devmode, bytes.size());
    return bytes;
}

uint64_t ReadUnsigned(const void* base, size_t offset, size_t width) {
    const auto* bytes = static_cast<const uint8_t*>(base) + offset;
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}

int64_t ReadSigned(const void* base, size_t offset, size_t width) {
    const uint64_t value = ReadUnsigned(base, offset, width);
    const unsigned shift = 64 - 8 * static_cast<unsigned>(width);
    return static_cast<int64_t>(value << shift) >> shift;
}

void WriteValue(void* base, size_t offset, size_t width, int64_t value) {
    auto* bytes = static_cast<uint8_t*>(base) + offset;
    for (size_t i = 0; i < width; ++i) {
        bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
}

void WriteText(void* base, size_t offset, std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        WriteValue(base, offset + 2 * i, 2, text[i]);
    }
}

std::vector<size_t> DifferingOffsets(const DevmodeBytes& actual, const DevmodeBytes& expected) {
    std::vector<size_t> offsets;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

std::vector<uint8_t> CallerDevmode(const DriverDevmode& content, uint16_t publicSize,
                                   uint16_t specVersion, uint16_t privateSize) {
    const auto* source = reinterpret_cast<const uint8_t*>(&content);
    std::vector<uint8_t> bytes(size_t{publicSize} + privateSize, 0);
    std::copy_n(source, std::min<size_t>(publicSize, kPrivateStart), bytes.begin());
    std::copy_n(source + kPrivateStart, std::min<size_t>(privateSize, 3312),
                bytes.begin() + publicSize);
    WriteValue(bytes.data(), 64, 2, specVersion);
    WriteValue(bytes.data(), 68, 2, publicSize);
    WriteValue(bytes.data(), 70, 2, privateSize);
    return bytes;
}

std::vector<uint8_t> CallerDevmode(std::span<const uint8_t> raw) {
    std::vector<uint8_t> bytes(std::max(raw.size(), kDevmodeHeaderSize), 0);
    std::copy(raw.begin(), raw.end(), bytes.begin());
    const size_t stated = ReadUnsigned(bytes.data(), offsetof(DEVMODEW, dmSize), 2) +
                          ReadUnsigned(bytes.data(), offsetof(DEVMODEW, dmDriverExtra), 2);
    bytes.resize(std::max(bytes.size(), stated));
    return bytes;
}
