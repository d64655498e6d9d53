#include "job_format.h"

namespace job_stream {

JobFormat DetectJobFormat(std::span<const uint8_t> job) {
    constexpr uint8_t kEnq = 0x05, kSoh = 0x01;
    if (!job.empty() && (job.front() == kEnq || job.front() == kSoh)) {
        return JobFormat::Card;
    }
    return JobFormat::Unknown;
}

}  // namespace job_stream
