// The binary job of the reverse-transfer family after its packet header: the 572-byte job
// record and the 380-byte block of encoded magnetic tracks (little-endian).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "track_encoders.h"

#pragma pack(push, 1)

// The printing values of one card side.
struct TarvoSideBlock {
    uint32_t marker;  // always 64
    uint8_t reserved4[4];
    uint32_t zero8;
    uint32_t zero12;
    uint8_t reserved16[8];
    uint32_t watermarkKey;
    uint8_t reserved28[48];
    uint32_t watermarkRotation;  // 180 or 0
    uint32_t colourPower[3];
    uint32_t resinPower;
    uint32_t overcoatPower;
    uint8_t reserved100[104];
};

struct TarvoJobRecord {
    uint32_t copies;
    char version[16];
    char language[4];
    uint32_t backOnly;  // a single-sided card printed on its back
    uint32_t zero28;
    uint32_t zero32;
    uint8_t reserved36[128];
    TarvoSideBlock sides[2];  // the front (or the single side), then the back
};

struct TarvoTrack {
    uint32_t bitCount;
    uint32_t density;  // bits per inch
    uint8_t bits[kTrackBitBytes];
};

struct TarvoTrackBlock {
    uint32_t coercivity;     // 0 high, 1 low
    uint32_t startPosition;  // micrometres
    uint32_t zero8;
    uint32_t verify;  // 3 when the printer verifies
    uint32_t jis;
    TarvoTrack tracks[3];
};

#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "the records are little-endian");
static_assert(sizeof(TarvoSideBlock) == 204);
static_assert(offsetof(TarvoSideBlock, watermarkKey) == 24);
static_assert(offsetof(TarvoSideBlock, watermarkRotation) == 76);
static_assert(offsetof(TarvoSideBlock, colourPower) == 80);
static_assert(offsetof(TarvoSideBlock, resinPower) == 92);
static_assert(offsetof(TarvoSideBlock, overcoatPower) == 96);
static_assert(sizeof(TarvoJobRecord) == 572);
static_assert(offsetof(TarvoJobRecord, version) == 4);
static_assert(offsetof(TarvoJobRecord, language) == 20);
static_assert(offsetof(TarvoJobRecord, backOnly) == 24);
static_assert(offsetof(TarvoJobRecord, sides) == 164);
static_assert(sizeof(TarvoTrack) == 120);
static_assert(sizeof(TarvoTrackBlock) == 380);
static_assert(offsetof(TarvoTrackBlock, jis) == 16);
static_assert(offsetof(TarvoTrackBlock, tracks) == 20);
