// The output files of jobs (DOC_INFO_1 pOutputFile), as the submitting process opened them with
// its own rights and handed them over: the engine never opens such a path for a client. They
// are kept until the job goes.
#pragma once

#include <windows.h>

#include "base/descriptor.h"

namespace platform::spooler {

void KeepOutputFile(DWORD jobId, Descriptor file);
// A descriptor of the job's output file; none when the engine holds none (the job has none, or
// was spooled before this engine started).
Descriptor OutputFileOf(DWORD jobId);
void ForgetOutputFile(DWORD jobId);

}  // namespace platform::spooler
