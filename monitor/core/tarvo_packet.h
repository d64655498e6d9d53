// The 64-byte header in front of every packet to a Tarvo printer (little-endian), and the
// commands that the package's modules send in it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

enum class TarvoCommand : uint32_t {
    ReadArea = 0,
    Clean = 2,
    PrintJob = 3,
    WatermarkImage = 8,
    JobControl = 10,
    TestPrint = 12,
    ReadRegister = 13,
    ReadErrorLog = 19,
    UpdateArchive = 21,
    ReadWatermarkPreviews = 25,
    Reset = 39,
};

constexpr size_t kTarvoHeaderSize = 64;
// The protocol version word of the monitor, the driver and the status utility.
constexpr uint32_t kTarvoProtocolVersion = 0x00060006;

#pragma pack(push, 1)
struct TarvoPacketHeader {
    char signature[8];     // "5E1VAN00", no terminator
    uint32_t totalLength;  // the header and the payload
    uint32_t command;      // TarvoCommand
    uint32_t argument;
    uint32_t version;
    uint8_t reserved[40];
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "the header's fields are little-endian");
static_assert(sizeof(TarvoPacketHeader) == kTarvoHeaderSize);
static_assert(offsetof(TarvoPacketHeader, totalLength) == 8);
static_assert(offsetof(TarvoPacketHeader, command) == 12);
static_assert(offsetof(TarvoPacketHeader, argument) == 16);
static_assert(offsetof(TarvoPacketHeader, version) == 20);
static_assert(offsetof(TarvoPacketHeader, reserved) == 24);

// The longest payload whose total length still fits the header's 32-bit field.
constexpr uint32_t kTarvoMaxPayload = UINT32_MAX - kTarvoHeaderSize;

// The header of a packet with `payloadLength` bytes after it; nothing when the payload is
// longer than kTarvoMaxPayload.
std::optional<TarvoPacketHeader> MakeTarvoPacketHeader(TarvoCommand command, uint32_t argument,
                                                       size_t payloadLength);
