// The rules of a printer's queue: which jobs are left to send and which comes next. Looking
// at a queue removes the jobs whose spooling process ended before they were complete.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "spooler/job_store.h"

namespace platform::spooler {

// The printer's jobs in queue order, without those a dead process left half spooled (their
// records and spool files are removed).
std::vector<JobRecord> ReviewedJobs(const std::u16string& printer);
// The printer's job, unless a dead process left it half spooled (its record and spool file are
// then removed).
std::optional<JobRecord> ReviewedJob(const std::u16string& printer, DWORD jobId);
// Spooled, not paused, not sent or printed, not being deleted and not failed for good: the
// despooler has work with it.
bool IsLeftToSend(const JobRecord& job);
// The next job to send: the highest priority first, then queue order; printing jobs excluded.
std::optional<JobRecord> NextJobToSend(const std::vector<JobRecord>& jobs);
// Removes a job's files, then its record: a removal cut short leaves a record that is still to
// be removed (the job is spooling, printed or being deleted), never a spool file that no job has.
void RemoveJob(const std::u16string& printer, DWORD jobId);
// Removes a job's spool file and lets go of its output file.
void DiscardJobFiles(DWORD jobId);

}  // namespace platform::spooler
