#include "card_printer_status.h"

namespace testing_support {
namespace {

constexpr char kSoh = 0x01, kFs = 0x1C, kEtx = 0x03;

std::string ShortStatusReply(const CardPrinterStatus& status) {
    const char state = status.InError() ? '2' : status.busy ? '1' : '0';
    return std::string{kReplyLead} + "GPS" + state + kEtx;
}

std::string FullStatusReply(const CardPrinterStatus& status) {
    std::string reply = std::string{kReplyLead} + "STA$$";
    for (size_t field = 0; field < kStatusFieldCount; ++field) {
        reply += status.fields[field];
        reply += field + 1 < kStatusFieldCount ? ',' : kEtx;
    }
    return reply;
}

}  // namespace

std::array<std::string, kStatusFieldCount> CardPrinterStatus::DefaultFields() {
    return {"1",  "SIMCARD 100", "0",   "SIM000001", "PH000001", "-",    "1.0.0", "0",   "0", "120",
            "80", "0",           "3",   "40",        "10",       "1000", "0",     "0",   "0", "0",
            "0",  "-",           "500", "100",       "YMCKO",    "100",  "100",   "100", "0", "0",
            "0",  "1",           "0",   "0",         "0",        "0",    "0",     "0",   "0", "0"};
}

bool CardPrinterStatus::InError() const {
    return fields[status_field::kErrorCode] != "0" || fields[status_field::kErrorDetail] != "0";
}

void CardPrinterStatus::SetError(uint32_t code, uint32_t detail) {
    fields[status_field::kErrorCode] = std::to_string(code);
    fields[status_field::kErrorDetail] = std::to_string(detail);
}

uint8_t UsbPortStatus(const CardPrinterStatus& status) {
    if (status.paperOut) {
        return 0x30;
    }
    if (status.InError()) {
        return 0x10;
    }
    return status.busy ? 0x08 : 0x18;
}

uint8_t ParallelLines(const CardPrinterStatus& status) {
    if (status.paperOut) {
        return 0xB0;
    }
    if (status.InError()) {
        return 0x90;
    }
    return status.busy ? 0x18 : 0x98;
}

std::optional<std::string> TakeRequest(std::string& received) {
    const size_t end = received.find(std::string{kFs, kEtx});
    if (end == std::string::npos) {
        return std::nullopt;
    }
    size_t start = received.find(kSoh);
    std::string request;
    if (start != std::string::npos && start < end) {
        start += received[start + 1] == ',' ? 2 : 1;
        request = received.substr(start, end - start);
    }
    received.erase(0, end + 2);
    return request;
}

std::optional<std::string> ReplyTo(std::string_view request, const CardPrinterStatus& status) {
    if (request == "REQ,GPS,") {
        return ShortStatusReply(status);
    }
    if (request == "REQ,INF,") {
        return FullStatusReply(status);
    }
    return std::nullopt;
}

}  // namespace testing_support
