// The jobs of a printer of the test's spooler as they were spooled: each job's description and
// the bytes of its spool file. Printers that keep printed jobs keep them after sending.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace testing_support {

struct SpooledJob {
    DWORD id;
    std::u16string document;
    std::u16string datatype;
    DWORD totalPages;
    std::string contents;  // the job's spool file
    DWORD status;          // JOB_STATUS_*
};

// The printer's queue in order, once the spooler is idle.
std::vector<SpooledJob> SpooledJobs(const std::u16string& printerName);

}  // namespace testing_support
