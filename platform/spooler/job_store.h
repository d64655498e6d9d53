// Print jobs, kept in the registry under their printer ("Printers\<name>\Jobs\<id>"). Each
// call is one registry transaction, so a job record is always whole and two processes never
// change one at the same time. Job ids are unique on the machine.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "spooler/writer_process.h"

namespace platform::spooler {

struct JobRecord {
    DWORD id = 0;
    std::u16string document;
    std::u16string datatype;
    std::u16string outputFile;
    std::u16string statusText;
    std::u16string notifyName;
    std::u16string parameters;
    std::u16string userName;
    std::u16string machineName;
    DWORD ownerUid = 0;
    DWORD status = 0;  // JOB_STATUS_*
    DWORD priority = 1;
    DWORD order = 0;  // the queue runs in ascending order
    DWORD totalPages = 0;
    DWORD pagesPrinted = 0;
    SYSTEMTIME submitted{};  // UTC
    WriterProcess writer;    // while JOB_STATUS_SPOOLING
    std::vector<BYTE> devmode;
    ULONGLONG spoolSize = 0;   // the spool file's length and stamp once the job is complete:
    ULONGLONG spoolStamp = 0;  // a file truncated or replaced after that is not this job's
    DWORD restarts = 0;        // how often sending was started again from the job's start
    DWORD failure = 0;         // why the job cannot be printed (an error code); 0: it can
};

// Gives the job the next id, puts it at the end of the queue and stores it.
DWORD AddJobRecord(std::u16string_view printer, JobRecord& job);
std::optional<JobRecord> LoadJob(std::u16string_view printer, DWORD id);
// What a sender checks between the pieces of a job, without reading its whole record.
struct JobProgress {
    DWORD status = 0;
    DWORD restarts = 0;
};
std::optional<JobProgress> LoadJobProgress(std::u16string_view printer, DWORD id);
// The printer's jobs in queue order.
std::vector<JobRecord> LoadJobs(std::u16string_view printer);
// The ids of every printer's jobs; nothing when the registry cannot be read.
std::optional<std::set<DWORD>> KnownJobIds();

// Changes a job in one transaction: `change` returns ERROR_SUCCESS to store the job, anything
// else to leave it as it was and fail with that error. A missing job: ERROR_INVALID_PARAMETER.
// An unsynced change is one whose loss in a crash of the system harms nothing (a count of
// pages): it does not wait for the disk, and the job's next synced change makes it lasting.
using JobChange = std::function<DWORD(JobRecord&)>;
enum class Durability { Synced, Unsynced };
DWORD ChangeJob(std::u16string_view printer, DWORD id, const JobChange& change,
                Durability durability = Durability::Synced);

enum class Removal { Now, BySender, Missing };
// Marks the job JOB_STATUS_DELETING. Its sender removes a job being printed; any other is the
// caller's to remove, files first, so that a removal cut short leaves it marked.
Removal MarkJobDeleting(std::u16string_view printer, DWORD id);
bool RemoveJobRecord(std::u16string_view printer, DWORD id);
// Moves the job to a queue position (from 1); ERROR_INVALID_PARAMETER beyond the queue.
DWORD MoveJob(std::u16string_view printer, DWORD id, DWORD position);

}  // namespace platform::spooler
