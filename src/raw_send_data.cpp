#include "raw_send_data.h"

#include <algorithm>
#include <string_view>

#include <platform_extensions.h>

#include "tarvo_packet.h"
#include "watermark_image.h"
#include "whole_file.h"

namespace {

constexpr size_t kCommandPreambleSize = 64;
constexpr BYTE kCommandPreambleByte = 0x05;
constexpr std::string_view kCommandStart{"\x01REQ,"};
constexpr std::string_view kCommandEnd{",\x1C\x03"};

void Append(std::vector<BYTE>& bytes, const void* data, size_t size) {
    const auto* first = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

std::optional<std::vector<BYTE>> FramedCommand(const BYTE* text, DWORD length) {
    if (text == nullptr && length > 0)
        return platform::Fail(ERROR_INVALID_PARAMETER, std::nullopt);
    std::vector<BYTE> frame(kCommandPreambleSize, kCommandPreambleByte);
    Append(frame, kCommandStart.data(), kCommandStart.size());
    Append(frame, text, length);
    Append(frame, kCommandEnd.data(), kCommandEnd.size());
    return frame;
}

TarvoCommand TarvoCommandOfChoice(DWORD choice) {
    switch (choice) {
        case 1:
            return TarvoCommand::Clean;
        case 2:
            return TarvoCommand::TestPrint;
        default:
            return TarvoCommand::Reset;
    }
}

std::vector<BYTE> LoneTarvoHeader(DWORD choice) {
    const auto header = MakeTarvoPacketHeader(TarvoCommandOfChoice(choice), 0, 0);
    std::vector<BYTE> bytes;
    Append(bytes, &*header, sizeof(*header));
    return bytes;
}

// The header, then the payload of the watermark image file.
std::optional<std::vector<BYTE>> WatermarkPacket(const WCHAR* fileName, DWORD slot) {
    const auto file = ReadWholeFile(fileName);
    if (!file)
        return std::nullopt;
    std::vector<BYTE> packet(kTarvoHeaderSize + file->size());
    const size_t payload = ExtractWatermarkPayload(packet.data() + kTarvoHeaderSize, file->size(),
                                                   file->data(), file->size());
    const auto header = MakeTarvoPacketHeader(TarvoCommand::WatermarkImage, slot, payload);
    if (payload == 0 || !header)
        return platform::Fail(ERROR_INVALID_DATA, std::nullopt);
    packet.resize(kTarvoHeaderSize + payload);
    std::copy_n(reinterpret_cast<const BYTE*>(&*header), sizeof(*header), packet.data());
    return packet;
}

}  // namespace

std::optional<std::vector<BYTE>> BuildRawSendData(RawSendKind kind, const WCHAR* fileName,
                                                  const BYTE* data, DWORD length) {
    switch (kind) {
        case RawSendKind::Command:
            return FramedCommand(data, length);
        case RawSendKind::File:
            return ReadWholeFile(fileName);
        case RawSendKind::TarvoCommand:
            return LoneTarvoHeader(length);
        case RawSendKind::Watermark:
            return WatermarkPacket(fileName, length);
    }
    return platform::Fail(ERROR_INVALID_PARAMETER, std::nullopt);
}
