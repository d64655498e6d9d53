#include "job_format.h"

#include <algorithm>
#include <string_view>

namespace job_stream {

JobFormat DetectJobFormat(std::span<const uint8_t> job) {
    constexpr uint8_t kEnq = 0x05, kSoh = 0x01;
    if (!job.empty() && (job.front() == kEnq || job.front() == kSoh)) {
        return JobFormat::Card;
    }
    constexpr std::string_view kTarvoSignature = "5E1VAN00";
    if (job.size() >= kTarvoSignature.size() &&
        std::equal(kTarvoSignature.begin(), kTarvoSignature.end(), job.begin())) {
        return JobFormat::Tarvo;
    }
    return JobFormat::Unknown;
}

}  // namespace job_stream
