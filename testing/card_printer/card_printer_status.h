// The state a test scripts into the simulated card printer, and what its status channel makes
// of it: the requests it reads (frames up to FS ETX) and the "GPS" and "STA$$" replies.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

constexpr size_t kStatusFieldCount = 40;

// The fields of the "STA$$" reply, by number. The names are the ones the monitor's record
// gives them.
namespace status_field {
constexpr unsigned kModel = 0;
constexpr unsigned kModelName = 1;
constexpr unsigned kPrinterSerial = 3;
constexpr unsigned kFirmwareVersion = 6;
constexpr unsigned kDensity = 7;
constexpr unsigned kCardsSinceClean = 14;
constexpr unsigned kCardsBetweenCleans = 15;
constexpr unsigned kErrorCode = 19;
constexpr unsigned kErrorDetail = 20;
constexpr unsigned kFilmType = 24;
}  // namespace status_field

struct CardPrinterStatus {
    bool busy = false;
    bool paperOut = false;  // shown only by the USB and parallel status lines
    std::array<std::string, kStatusFieldCount> fields = DefaultFields();

    static std::array<std::string, kStatusFieldCount> DefaultFields();
    bool InError() const;
    void SetError(uint32_t code, uint32_t detail);
};

// The printer class's USB port status byte: 0x08 not in error, 0x10 selected, 0x20 paper
// empty. Ready 0x18; busy (working, not selected) 0x08; in error 0x10; out of paper 0x30.
uint8_t UsbPortStatus(const CardPrinterStatus& status);
// The parallel status lines as the kernel reads them: 0x80 not busy, 0x20 paper out,
// 0x10 selected, 0x08 no fault. Ready 0x98; busy 0x18; in error 0x90; out of paper 0xB0.
uint8_t ParallelLines(const CardPrinterStatus& status);

// The lead byte the printer puts before every reply.
constexpr char kReplyLead = 0x02;

// Takes the first whole request off the front of `received` (bytes before SOH and the empty
// first field skipped, up to FS ETX) and gives its fields ("REQ,GPS,"); nothing while no
// request is whole.
std::optional<std::string> TakeRequest(std::string& received);

// The reply to a request: "GPS" with '0' ready, '1' busy, '2' in error; the full status for
// "INF". Nothing for the requests the printer only carries out.
std::optional<std::string> ReplyTo(std::string_view request, const CardPrinterStatus& status);

}  // namespace testing_support
