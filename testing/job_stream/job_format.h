// The kinds of job stream the reader knows, told apart by their first bytes.
#pragma once

#include <cstdint>
#include <span>

namespace job_stream {

enum class JobFormat {
    Card,   // families 1 to 3: ENQ run, SOH, comma-ended commands, panels
    Tarvo,  // the reverse-transfer family: packet header, job record, panels, previews
    Unknown,
};

JobFormat DetectJobFormat(std::span<const uint8_t> job);

}  // namespace job_stream
