#include "card_command_frame.h"

namespace card_frame {

std::string RequestPacket(std::string_view word, std::string_view value) {
    std::string packet{kSoh};
    packet += ",REQ,";
    packet += word;
    packet += value;
    packet += kFieldEnd;
    packet += kFs;
    packet += kEtx;
    return packet;
}

std::string ReportQueryPacket(unsigned line, ReportTransport transport) {
    std::string packet(kReportPreambleLength, kEnq);
    packet += kSoh;
    if (transport == ReportTransport::Network) {
        packet += kFieldEnd;
    }
    packet += "QPR" + std::to_string(line);
    packet += kFieldEnd;
    packet += kFs;
    packet += kEtx;
    return packet;
}

std::string GeneralCommandBuffer(std::string_view word, std::string_view value) {
    std::string buffer(kJobPreambleLength, kEnq);
    buffer += RequestPacket(word, value);
    if (buffer.size() >= kGeneralCommandSize) {
        return {};
    }
    buffer.resize(kGeneralCommandSize, '\0');
    return buffer;
}

std::string_view SentPart(std::string_view buffer) {
    return buffer.substr(0, buffer.find('\0'));
}

}  // namespace card_frame
