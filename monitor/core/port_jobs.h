// The port's job list: jobs between StartDocPort and EndDocPort, newest first, reported to
// the spooler as ejected when they end.
#pragma once

#include <windows.h>

#include "port_instance.h"

namespace monitor {

inline constexpr DWORD kAllJobs = MAXDWORD;

// Pushes the job at the head of the port's list.
void AddJob(PortInstance& port, JobNode* job);
// Takes the oldest job with the id and every older one (all jobs for kAllJobs) off the list and
// marks each JOB_CONTROL_LAST_PAGE_EJECTED; a failed SetJob is ignored.
void MarkJobsEjected(PortInstance& port, DWORD jobId);
// Marks every job still in the list as ejected.
void ResetPortStatus(PortInstance& port);
// Closes the job's printer and frees it.
void FreeJob(JobNode* job);

}  // namespace monitor
