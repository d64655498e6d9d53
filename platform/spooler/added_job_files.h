// The spool files of jobs that a process added with AddJob, as the engine handed them over:
// each is bound to the path AddJob returned (CreateFileW opens it there) until the job is
// scheduled or its printer handle closed.
#pragma once

#include <string>

#include <windows.h>

#include "base/descriptor.h"

namespace platform::spooler {

void KeepAddedJobFile(HANDLE printer, DWORD jobId, const std::u16string& path, Descriptor file);
void ForgetAddedJobFile(HANDLE printer, DWORD jobId);
void ForgetAddedJobFiles(HANDLE printer);

}  // namespace platform::spooler
