// JOB_INFO_1W and JOB_INFO_2W records of jobs, packed into a caller's buffer.
#pragma once

#include <span>

#include "spooler/info_buffer.h"
#include "spooler/job_store.h"
#include "spooler/printer_store.h"

namespace platform::spooler {

// A job with its position in the queue (from 1).
struct QueuedJob {
    const JobRecord* job;
    DWORD position;
};

// Level 1 or 2 records of the jobs, then their strings.
void FillJobInfo(InfoBuffer& out, DWORD level, const PrinterRecord& printer,
                 std::span<const QueuedJob> jobs);

}  // namespace platform::spooler
