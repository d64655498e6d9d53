#include "spooler/job_output_files.h"

#include <fcntl.h>

#include <map>
#include <mutex>

namespace platform::spooler {
namespace {

struct OutputFiles {
    std::mutex mutex;
    std::map<DWORD, Descriptor> byJob;
};

OutputFiles& Files() {
    static auto* files = new OutputFiles;
    return *files;
}

}  // namespace

void KeepOutputFile(DWORD jobId, Descriptor file) {
    if (!file)
        return;
    std::lock_guard lock(Files().mutex);
    Files().byJob[jobId] = std::move(file);
}

Descriptor OutputFileOf(DWORD jobId) {
    std::lock_guard lock(Files().mutex);
    const auto found = Files().byJob.find(jobId);
    if (found == Files().byJob.end())
        return Descriptor();
    return Descriptor(fcntl(found->second.get(), F_DUPFD_CLOEXEC, 0));
}

void ForgetOutputFile(DWORD jobId) {
    std::lock_guard lock(Files().mutex);
    Files().byJob.erase(jobId);
}

}  // namespace platform::spooler
