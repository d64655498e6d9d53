#include "spooler/job_queue.h"

#include <winspool.h>

#include "spooler/job_output_files.h"
#include "spooler/spool_files.h"

namespace platform::spooler {

namespace {

// A job whose spooling process ended before it was complete goes, with its spool file.
bool RemoveIfAbandoned(const std::u16string& printer, const JobRecord& job) {
    if (!(job.status & JOB_STATUS_SPOOLING) || IsRunning(job.writer))
        return false;
    RemoveJob(printer, job.id);
    return true;
}

}  // namespace

std::vector<JobRecord> ReviewedJobs(const std::u16string& printer) {
    std::vector<JobRecord> jobs = LoadJobs(printer);
    std::erase_if(jobs, [&](const JobRecord& job) { return RemoveIfAbandoned(printer, job); });
    return jobs;
}

std::optional<JobRecord> ReviewedJob(const std::u16string& printer, DWORD jobId) {
    auto job = LoadJob(printer, jobId);
    if (job && RemoveIfAbandoned(printer, *job))
        return std::nullopt;
    return job;
}

bool IsLeftToSend(const JobRecord& job) {
    constexpr DWORD kNotToSend = JOB_STATUS_SPOOLING | JOB_STATUS_PAUSED | JOB_STATUS_PRINTED |
                                 JOB_STATUS_COMPLETE | JOB_STATUS_DELETING;
    return (job.status & kNotToSend) == 0 && job.failure == ERROR_SUCCESS;
}

std::optional<JobRecord> NextJobToSend(const std::vector<JobRecord>& jobs) {
    const JobRecord* next = nullptr;
    for (const JobRecord& job : jobs) {
        if (!IsLeftToSend(job) || (job.status & JOB_STATUS_PRINTING))
            continue;
        if (next == nullptr || job.priority > next->priority)
            next = &job;
    }
    return next != nullptr ? std::optional(*next) : std::nullopt;
}

void RemoveJob(const std::u16string& printer, DWORD jobId) {
    DiscardJobFiles(jobId);
    RemoveJobRecord(printer, jobId);
}

void DiscardJobFiles(DWORD jobId) {
    DeleteSpoolFile(jobId);
    ForgetOutputFile(jobId);
}

}  // namespace platform::spooler
