// The printer's state as the monitor keeps it from the full status reply "STA$$": 296 bytes,
// little-endian 32-bit values and zero-terminated ANSI texts (the firmware version wide). It
// is handed to callers byte for byte, so its layout is fixed.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace card_frame {

// Bits of BaltremStatusRecord::StatusFlags.
constexpr uint32_t kStatusFlagField37 = 0x08;
constexpr uint32_t kStatusFlagField38 = 0x04;
constexpr uint32_t kStatusFlagField39 = 0x10;

// Density when field 7 does not begin with '3'.
constexpr uint32_t kDefaultDensity = 3829;

#pragma pack(push, 1)
struct BaltremStatusRecord {
    uint32_t Present;  // 1 after a "STA$$" reply, 0 after another reply
    uint32_t Model;
    char ModelName[32];
    uint32_t field2;
    char PrinterSerial[20];
    char PrintheadSerial[20];
    char field5[20];
    char16_t FirmwareVersion[20];
    uint32_t field34;
    uint32_t reserved;
    uint32_t field36;
    uint32_t StatusFlags;
    uint32_t Density;
    uint32_t HandFeed;
    uint32_t TotalCardsPrinted;
    uint32_t CardsOnPrinthead;
    uint32_t field11;
    uint32_t CleansSinceShipped;
    uint32_t PanelsSinceClean;
    uint32_t CardsSinceClean;
    uint32_t CardsBetweenCleans;
    uint32_t PrintheadPosition;
    uint32_t field17;
    uint32_t field18;
    uint32_t ErrorCode;
    uint32_t ErrorDetail;
    char field21[20];
    uint32_t FilmShots;
    uint32_t FilmShotsUsed;
    char FilmType[20];
    uint32_t ColourLength;
    uint32_t ResinLength;
    uint32_t OverlayLength;
    uint32_t field28;
    uint32_t field29;
    uint32_t field30;
    uint32_t FilmManufacturer;
    uint32_t field32;
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "the record's values are little-endian");
static_assert(sizeof(BaltremStatusRecord) == 296);
static_assert(offsetof(BaltremStatusRecord, ModelName) == 8);
static_assert(offsetof(BaltremStatusRecord, field2) == 40);
static_assert(offsetof(BaltremStatusRecord, PrinterSerial) == 44);
static_assert(offsetof(BaltremStatusRecord, PrintheadSerial) == 64);
static_assert(offsetof(BaltremStatusRecord, field5) == 84);
static_assert(offsetof(BaltremStatusRecord, FirmwareVersion) == 104);
static_assert(offsetof(BaltremStatusRecord, field34) == 144);
static_assert(offsetof(BaltremStatusRecord, reserved) == 148);
static_assert(offsetof(BaltremStatusRecord, StatusFlags) == 156);
static_assert(offsetof(BaltremStatusRecord, Density) == 160);
static_assert(offsetof(BaltremStatusRecord, PrintheadPosition) == 196);
static_assert(offsetof(BaltremStatusRecord, ErrorCode) == 208);
static_assert(offsetof(BaltremStatusRecord, field21) == 216);
static_assert(offsetof(BaltremStatusRecord, FilmShots) == 236);
static_assert(offsetof(BaltremStatusRecord, FilmType) == 244);
static_assert(offsetof(BaltremStatusRecord, ColourLength) == 264);
static_assert(offsetof(BaltremStatusRecord, FilmManufacturer) == 288);
static_assert(offsetof(BaltremStatusRecord, field32) == 292);

}  // namespace card_frame
