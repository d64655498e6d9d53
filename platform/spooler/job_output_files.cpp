#include "spooler/job_output_files.h"

#include "base/descriptor_map.h"

namespace platform::spooler {
namespace {

DescriptorMap<DWORD>& Files() {
    static auto* files = new DescriptorMap<DWORD>;
    return *files;
}

}  // namespace

void KeepOutputFile(DWORD jobId, Descriptor file) {
    if (file)
        Files().Keep(jobId, std::move(file));
}

Descriptor OutputFileOf(DWORD jobId) {
    return Files().Copy(jobId);
}

void ForgetOutputFile(DWORD jobId) {
    Files().Forget(jobId);
}

}  // namespace platform::spooler
