// The magnetic track encoders of the reverse-transfer family: a track's text turned into the
// bits the printer writes, first bit in the most significant bit of byte 0. Each encoder
// answers the number of bits written, 0 when it refuses the text (a character outside its
// table).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Bytes of encoded bits per track in the job's track block.
constexpr size_t kTrackBitBytes = 112;

// ISO alphanumeric (7-bit codes with odd parity, characters 0x20-0x5F), at most 79
// characters, end sentinel and LRC added.
uint32_t EncodeTrack7(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits);
// ISO numeric (5-bit codes with odd parity, characters 0x30-0x3F), at most 107 characters.
uint32_t EncodeTrack5(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits);
// JIS II: 8-bit bytes with even parity, start and end byte 0x7F, LRC, each byte bit-reversed.
uint32_t EncodeJis2(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits);
// "0" and "1" characters, one bit each, up to the last "1".
uint32_t EncodeBinaryText(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits);
// Hexadecimal digits, two to a byte, up to the last set bit.
uint32_t EncodeHexText(std::string_view text, std::span<uint8_t, kTrackBitBytes> bits);

// ORs the top `width` bits of each code, most significant first, into the zeroed output;
// answers codes.size() x width.
uint32_t PackBits(std::span<const uint8_t> codes, uint32_t width, std::span<uint8_t> output);
