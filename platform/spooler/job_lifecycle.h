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
// `fd` receives the file opened for writing. An error code when either fails (nothing stays).
DWORD CreateJob(const OpenPrinter& open, const PrinterRecord& printer, const JobDocument& doc,
                DWORD& jobId, int& fd);
// Flushes the spool file to disk, then marks the job complete and starts despooling.
// ERROR_SPOOL_FILE_NOT_FOUND (and the job is removed) when the file is gone.
DWORD CompleteJob(const std::u16string& printer, DWORD jobId);
// Removes the job and its spool file, or marks it for the despooler that prints it.
// ERROR_INVALID_PARAMETER for a missing job.
DWORD DeleteJob(const std::u16string& printer, DWORD jobId);

}  // namespace platform::spooler
