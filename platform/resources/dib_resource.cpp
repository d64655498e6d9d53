#include "resources/dib_resource.h"

#include <cstdlib>

#include "resources/byte_reader.h"

namespace platform::resources {
namespace {

constexpr DWORD kUncompressed = 0;  // BI_RGB
constexpr DWORD kBitFields = 3;     // BI_BITFIELDS
constexpr DWORD kInfoHeaderSize = 40;

bool IsSupported(const DibHeader& header) {
    const bool knownSize =
        header.size == kInfoHeaderSize || header.size == 108 || header.size == 124;
    const bool knownDepth = header.bitCount == 1 || header.bitCount == 4 || header.bitCount == 8 ||
                            header.bitCount == 16 || header.bitCount == 24 || header.bitCount == 32;
    const bool knownCompression =
        header.compression == kUncompressed ||
        (header.compression == kBitFields && (header.bitCount == 16 || header.bitCount == 32));
    return knownSize && knownDepth && knownCompression && header.planes == 1 && header.width > 0 &&
           header.height != 0;
}

uint64_t ColorTableEntries(const DibHeader& header) {
    if (header.colorsUsed != 0)
        return header.colorsUsed;
    return header.bitCount <= 8 ? uint64_t{1} << header.bitCount : 0;
}

// Colour masks follow a plain info header; the larger headers hold them inside.
uint64_t MaskBytes(const DibHeader& header) {
    return header.compression == kBitFields && header.size == kInfoHeaderSize ? 3 * sizeof(DWORD)
                                                                              : 0;
}

// The bytes of the pixel rows, when they fit in `available`.
std::optional<uint64_t> BitsBytes(const DibHeader& header, uint64_t available) {
    const uint64_t stride =
        (uint64_t{static_cast<uint32_t>(header.width)} * header.bitCount + 31) / 32 * 4;
    const auto rows = static_cast<uint64_t>(std::llabs(header.height));
    if (rows > available / stride)
        return std::nullopt;
    return stride * rows;
}

}  // namespace

std::optional<DibResource> ParseDibResource(std::span<const BYTE> data) {
    ByteReader reader(data);
    const auto header = reader.Read<DibHeader>();
    if (!reader.Ok() || !IsSupported(header))
        return std::nullopt;
    const uint64_t tableBytes = ColorTableEntries(header) * 4;
    const uint64_t infoBytes = header.size + MaskBytes(header) + tableBytes;
    if (infoBytes > data.size())
        return std::nullopt;
    const std::optional<uint64_t> bitsBytes = BitsBytes(header, data.size() - infoBytes);
    if (!bitsBytes)
        return std::nullopt;
    return DibResource{header, data.first(infoBytes),
                       data.subspan(infoBytes - tableBytes, tableBytes),
                       data.subspan(infoBytes, *bitsBytes)};
}

}  // namespace platform::resources
