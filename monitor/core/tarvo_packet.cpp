#include "tarvo_packet.h"

#include <algorithm>

namespace {

constexpr char kSignature[] = "5E1VAN00";

}  // namespace

std::optional<TarvoPacketHeader> MakeTarvoPacketHeader(TarvoCommand command, uint32_t argument,
                                                       size_t payloadLength) {
    if (payloadLength > kTarvoMaxPayload)
        return std::nullopt;
    TarvoPacketHeader header{};
    std::copy_n(kSignature, sizeof(header.signature), header.signature);
    header.totalLength = static_cast<uint32_t>(kTarvoHeaderSize) + payloadLength;
    header.command = static_cast<uint32_t>(command);
    header.argument = argument;
    header.version = kTarvoProtocolVersion;
    return header;
}
