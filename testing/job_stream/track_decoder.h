// Magnetic track bits read back into text, with the checks a card reader makes: each
// character's parity and the longitudinal redundancy character at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace job_stream {

enum class TrackCoding {
    Alphanumeric,  // 7 bits a character, from 0x20, odd parity
    Numeric,       // 5 bits a character, from 0x30, odd parity
    Jis2,          // 8 bits a character, least significant first, even parity
    Binary,        // the bits as "0" and "1"
    Hex,           // the bytes as hexadecimal digits
};

struct DecodedTrack {
    std::string text;  // the characters before the LRC, sentinels included
    bool parityOk = true;
    bool lrcOk = true;
};

// Nothing when the bit count does not fit the coding or the bits hold fewer of them.
std::optional<DecodedTrack> DecodeTrack(std::span<const uint8_t> bits, uint32_t bitCount,
                                        TrackCoding coding);

// The coding under which the bits read without a fault: JIS2 when the job says so for track
// 1, else alphanumeric, numeric, and hexadecimal when neither reads.
TrackCoding LikelyCoding(std::span<const uint8_t> bits, uint32_t bitCount, bool jisTrack);

}  // namespace job_stream
