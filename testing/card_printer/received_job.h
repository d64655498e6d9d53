// What the simulated card printer's job channel received on one connection, and whether it
// counts as a complete job.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

enum class JobConnectionEnd {
    Closed,   // the sender closed the connection
    Dropped,  // the printer dropped it, as the test scripted
    Reset,    // the sender reset it or it failed
    Stream,   // over USB or parallel, which have no connection: it ended where it read whole
};

struct ReceivedJob {
    std::string bytes;
    JobConnectionEnd end = JobConnectionEnd::Closed;
    bool complete = false;
    std::string problem;  // why it is not complete
};

// A job counts as complete when its connection was closed by the sender after the job's last
// ETX: the bytes end with ETX and read as a whole card job.
ReceivedJob JudgeReceivedJob(std::string bytes, JobConnectionEnd end);

}  // namespace testing_support
