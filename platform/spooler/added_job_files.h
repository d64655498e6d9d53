// The spool files of jobs that a process added with AddJob: each is bound to the path AddJob
// returned, so that CreateFileW on it opens the file through the engine, which hands the
// process a descriptor of it (in a folder the process may not see). The binding lasts until
// the job is scheduled or its printer handle closed, and holds nothing open.
#pragma once

#include <string>

#include <windows.h>

namespace platform::spooler {

void BindAddedJobFile(HANDLE printer, DWORD jobId, const std::u16string& path);
void UnbindAddedJobFile(HANDLE printer, DWORD jobId);
void UnbindAddedJobFiles(HANDLE printer);

}  // namespace platform::spooler
