#include "received_job.h"

#include <span>

#include "card_job.h"

namespace testing_support {
namespace {

constexpr char kEtx = 0x03;

std::string ProblemOf(std::string_view bytes, JobConnectionEnd end) {
    if (end == JobConnectionEnd::Dropped) {
        return "dropped by the printer";
    }
    if (end == JobConnectionEnd::Reset) {
        return "connection reset by the sender";
    }
    if (bytes.empty() || bytes.back() != kEtx) {
        return "closed before the job's last ETX";
    }
    try {
        job_stream::ReadCardJob(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (const job_stream::JobStreamError& error) {
        return error.what();
    }
    return {};
}

}  // namespace

ReceivedJob JudgeReceivedJob(std::string bytes, JobConnectionEnd end) {
    ReceivedJob job;
    job.problem = ProblemOf(bytes, end);
    job.complete = job.problem.empty();
    job.bytes = std::move(bytes);
    job.end = end;
    return job;
}

}  // namespace testing_support
