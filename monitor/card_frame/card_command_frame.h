// The byte frame around every command to a card printer of families 1 to 3: a run of ENQ,
// SOH, an optional empty first field, comma-ended ASCII fields, FS, optional binary sections
// and ETX; and the packets and command words of the language monitor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace card_frame {

constexpr char kEnq = 0x05;
constexpr char kSoh = 0x01;
constexpr char kFs = 0x1C;
constexpr char kEtx = 0x03;
constexpr char kFieldEnd = ',';

// ENQ bytes before the job stream, raw commands and general commands.
constexpr size_t kJobPreambleLength = 64;
// ENQ bytes before the monitor's report queries.
constexpr size_t kReportPreambleLength = 8;

// The words the monitor sends after the request prefix "REQ,".
namespace words {
constexpr std::string_view kFullStatus = "INF";
constexpr std::string_view kShortStatus = "GPS";
constexpr std::string_view kMagneticRead = "MSV";
constexpr std::string_view kConfirm = "OKY";
constexpr std::string_view kCancel = "CAN";
constexpr std::string_view kApiSession = "ADV";
constexpr std::string_view kEject = "EJT";
constexpr std::string_view kClean = "CLN";
constexpr std::string_view kErase = "ERASE";
constexpr std::string_view kIpSettings = "NET";
}  // namespace words

// The magnetic-read masks: ISO tracks by the printer's "MagTracks" setting, JIS2 always 0x0F.
constexpr uint32_t kDefaultIsoTrackMask = 7;
constexpr uint8_t kJis2TrackMask = 0x0F;

// SOH ",REQ," word value "," FS ETX: the status and control packets (no preamble).
std::string RequestPacket(std::string_view word, std::string_view value = {});

// One line (counted from 1) of the printer's query report, after 8 ENQ. Over TCP the frame
// has the empty first field; over USB and parallel it has none.
enum class ReportTransport { Network, Local };
std::string ReportQueryPacket(unsigned line, ReportTransport transport);

// The 260-byte general-command buffer: 64 ENQ, then the request packet of the word and its
// value. It is sent from its start up to its first zero byte. Empty when the packet does not
// fit.
constexpr size_t kGeneralCommandSize = 260;
std::string GeneralCommandBuffer(std::string_view word, std::string_view value = {});

// The bytes a buffer sends: everything before its first zero byte.
std::string_view SentPart(std::string_view buffer);

}  // namespace card_frame
