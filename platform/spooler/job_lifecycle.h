// The steps of a job's life that the client functions share: creation in the spooling state
// with an empty spool file, completion once the spool file is on disk, deletion.
#pragma once

#include <string>

#include "spooler/job_store.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_store.h"

namespace platform::spooler {

struct JobDocument {
    std::u16string name;
    std::u16string outputFile;
    std::u16string datatype;  // empty: the handle's, else the printer's
};

// Datatypes the spooler sends as they are.
bool IsSupportedDatatype(std::u16string_view datatype);
// Adds a job in the spooling state, owned by the caller, with its spool file created empty;
// `spoolFile` receives it open for reading and writing. The engine keeps the job's output file
// (opened by the caller) until the job goes. An error code when either fails (nothing stays).
DWORD CreateJob(const service::Caller& caller, const OpenPrinter& open,
                const PrinterRecord& printer, const JobDocument& doc, Descriptor outputFile,
                DWORD& jobId, Descriptor& spoolFile);
// Flushes the spool file to disk, records its length and stamp, then marks the job complete
// and starts despooling. A missing or replaced spool file removes the job
// (ERROR_SPOOL_FILE_NOT_FOUND, ERROR_INVALID_DATA).
DWORD CompleteJob(const std::u16string& printer, DWORD jobId);
// Removes the job and its spool file, or marks it for the despooler that prints it.
// ERROR_INVALID_PARAMETER for a missing job.
DWORD DeleteJob(const std::u16string& printer, DWORD jobId);
// What a closing handle leaves unfinished goes: its document and the jobs it added without
// scheduling them, so that no half-written job is ever printed.
void DropUnfinishedJobs(OpenPrinter& open);

}  // namespace platform::spooler
