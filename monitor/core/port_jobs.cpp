#include "port_jobs.h"

#include <utility>

#include <winspool.h>

#include "monitor_state.h"

namespace monitor {
namespace {

// Cuts the list before the oldest job with the id; the cut-off jobs, or null.
JobNode* CutJobs(PortInstance& port, DWORD jobId) {
    MonitorLock lock;
    if (jobId == kAllJobs)
        return std::exchange(port.jobs, nullptr);
    JobNode** oldestMatch = nullptr;
    for (JobNode** link = &port.jobs; *link != nullptr; link = &(*link)->next) {
        if ((*link)->jobId == jobId)
            oldestMatch = link;
    }
    return oldestMatch == nullptr ? nullptr : std::exchange(*oldestMatch, nullptr);
}

}  // namespace

void AddJob(PortInstance& port, JobNode* job) {
    MonitorLock lock;
    job->next = port.jobs;
    port.jobs = job;
}

// The spooler is told outside the monitor lock, which is never held across calls that may
// come back into the monitor.
void MarkJobsEjected(PortInstance& port, DWORD jobId) {
    for (JobNode* job = CutJobs(port, jobId); job != nullptr;) {
        JobNode* next = job->next;
        SetJobW(job->printer, job->jobId, 0, nullptr, JOB_CONTROL_LAST_PAGE_EJECTED);
        FreeJob(job);
        job = next;
    }
}

void ResetPortStatus(PortInstance& port) {
    MarkJobsEjected(port, kAllJobs);
}

void FreeJob(JobNode* job) {
    if (job->printer != nullptr)
        ClosePrinter(job->printer);
    delete job;
}

}  // namespace monitor
