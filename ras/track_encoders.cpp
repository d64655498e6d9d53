#include "track_encoders.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

constexpr char kEndSentinel = '?';
constexpr uint8_t kJisSentinel = 0x7F;
constexpr size_t kJisLongestText = 72;  // the start byte included
constexpr size_t kBinaryLongestText = kTrackBitBytes * 8;
constexpr size_t kHexLongestText = kTrackBitBytes;

// An ISO character set: its characters from `base` on, each a value of `dataBits` bits
// written least significant first from bit 7 down, followed by an odd-parity bit.
struct IsoFormat {
    size_t longestText;
    char base;
    uint32_t dataBits;
};

constexpr IsoFormat kAlphanumeric{79, 0x20, 6};
constexpr IsoFormat kNumeric{107, 0x30, 4};

uint8_t ParityBit(const IsoFormat& format) {
    return static_cast<uint8_t>(0x80 >> format.dataBits);
}

// Sets the parity bit so that the code's data and parity bits hold an odd number of ones.
uint8_t WithOddParity(const IsoFormat& format, uint8_t code) {
    const uint8_t parity = ParityBit(format);
    const uint8_t data = code & static_cast<uint8_t>(~(parity * 2 - 1));
    return std::popcount(data) % 2 == 0 ? data | parity : data;
}

uint8_t IsoCode(const IsoFormat& format, uint32_t value) {
    uint8_t code = 0;
    for (uint32_t bit = 0; bit < format.dataBits; ++bit) {
        if (value & (1u << bit)) {
            code |= static_cast<uint8_t>(0x80 >> bit);
        }
    }
    return WithOddParity(format, code);
}

// The characters an encoder takes: at most `longest`, and a doubled sentinel ends the text
// after its first.
std::string_view TakenText(std::string_view text, size_t longest, char sentinel) {
    text = text.substr(0, longest);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == sentinel && text[i + 1] == sentinel) {
            return text.substr(0, i + 1);
        }
    }
    return text;
}

uint32_t EncodeIso(const IsoFormat& format, std::string_view text,
                   std::span<uint8_t, kTrackBitBytes> bits) {
    std::fill(bits.begin(), bits.end(), 0);
    text = TakenText(text, format.longestText, kEndSentinel);
    if (text.empty()) {
        return 0;
    }
    std::vector<uint8_t> codes;
    const uint32_t values = 1u << format.dataBits;
    for (char c : text) {
        const int value = static_cast<unsigned char>(c) - format.base;
        if (value < 0 || static_cast<uint32_t>(value) >= values) {
            return 0;
        }
        codes.push_back(IsoCode(format, static_cast<uint32_t>(value)));
    }
    if (text.back() != kEndSentinel) {
        codes.push_back(IsoCode(format, static_cast<uint32_t>(kEndSentinel - format.base)));
    }
    uint8_t lrc = 0;
    for (uint8_t code : codes) {
        lrc ^= code;
    }
    codes.push_back(WithOddParity(format, lrc));
    return PackBits(codes, format.dataBits + 1, bits);
}

uint8_t WithEvenParity(uint8_t c) {
    const uint8_t data = c & 0x7F;
    return std::popcount(data) % 2 == 0 ? data : data | 0x80;
}

uint8_t Reversed(uint8_t byte) {
    byte = static_cast<uint8_t>((byte & 0xF0) >> 4 | (byte & 0x0F) << 4);
    byte = static_cast<uint8_t>((byte & 0xCC) >> 2 | (byte & 0x33) << 2);
    return static_cast<uint8_t>((byte & 0xAA) >> 1 | (byte & 0x55) << 1);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

uint8_t HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<uint8_t>(c - '0');
    }
    return static_cast<uint8_t>((c | 0x20) - 'a' + 10);
}

}  // namespace

uint32_t PackBits(std::span<const uint8_t> codes, uint32_t width, std::span<uint8_t> output) {
    uint32_t position = 0;
    for (uint8_t code : codes) {
        for (uint32_t bit = 0; bit < width; ++bit, ++position) {
            if (code & (0x80 >> bit)) {
                output[position / 8] |= static_cast<uint8_t>(0x80 >> (position % 8));
            }
        }
    }
    return static_cast<uint32_t>(codes.size()) * width;
}

uint32_t EncodeTrack7(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits) {
    return EncodeIso(kAlphanumeric, text, bits);
}

uint32_t EncodeTrack5(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits) {
    return EncodeIso(kNumeric, text, bits);
}

uint32_t EncodeJis2(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits) {
    std::fill(bits.begin(), bits.end(), 0);
    const char sentinel = static_cast<char>(kJisSentinel);
    if (text.empty() || std::any_of(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) > 0x7F; })) {
        return 0;
    }
    const bool startGiven = text.front() == sentinel;
    text = TakenText(text, kJisLongestText - (startGiven ? 0 : 1), sentinel);
    std::vector<uint8_t> bytes;
    if (!startGiven) {
        bytes.push_back(kJisSentinel);
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (text.back() != sentinel) {
        bytes.push_back(kJisSentinel);
    }
    uint8_t lrc = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = WithEvenParity(bytes[i]);
        lrc ^= i == 0 ? 0 : bytes[i];
    }
    bytes.push_back(lrc);
    std::transform(bytes.begin(), bytes.end(), bytes.begin(), Reversed);
    return PackBits(bytes, 8, bits);
}

uint32_t EncodeBinaryText(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits) {
    std::fill(bits.begin(), bits.end(), 0);
    text = text.substr(0, kBinaryLongestText);
    if (std::any_of(text.begin(), text.end(), [](char c) { return c != '0' && c != '1'; })) {
        return 0;
    }
    const size_t lastOne = text.rfind('1');
    if (lastOne == std::string_view::npos) {
        return 0;
    }
    for (size_t i = 0; i <= lastOne; ++i) {
        if (text[i] == '1') {
            bits[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
        }
    }
    return static_cast<uint32_t>(lastOne + 1);
}

uint32_t EncodeHexText(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits) {
    std::fill(bits.begin(), bits.end(), 0);
    if (!std::all_of(text.begin(), text.end(), IsHexDigit)) {
        return 0;
    }
    text = text.substr(0, std::min(kHexLongestText, text.size() & ~size_t{1}));
    const size_t bytes = text.size() / 2;
    if (bytes == 0) {
        return 0;
    }
    for (size_t i = 0; i < bytes; ++i) {
        bits[i] = static_cast<uint8_t>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
    }
    const uint8_t last = bits[bytes - 1];
    const uint32_t lastBit = last == 0 ? 0 : 8 - static_cast<uint32_t>(std::countr_zero(last));
    return static_cast<uint32_t>(8 * (bytes - 1)) + lastBit;
}
