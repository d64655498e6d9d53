#include "spooler/added_job_files.h"

#include <map>
#include <mutex>
#include <utility>

#include "files/handed_files.h"

namespace platform::spooler {
namespace {

struct AddedJobFiles {
    std::mutex mutex;
    std::map<std::pair<HANDLE, DWORD>, std::u16string> paths;
};

AddedJobFiles& Added() {
    static auto* added = new AddedJobFiles;
    return *added;
}

}  // namespace

void KeepAddedJobFile(HANDLE printer, DWORD jobId, const std::u16string& path, Descriptor file) {
    BindHandedFile(path, std::move(file));
    std::lock_guard lock(Added().mutex);
    Added().paths[{printer, jobId}] = path;
}

void ForgetAddedJobFile(HANDLE printer, DWORD jobId) {
    std::lock_guard lock(Added().mutex);
    const auto found = Added().paths.find({printer, jobId});
    if (found == Added().paths.end())
        return;
    UnbindHandedFile(found->second);
    Added().paths.erase(found);
}

void ForgetAddedJobFiles(HANDLE printer) {
    std::lock_guard lock(Added().mutex);
    auto it = Added().paths.lower_bound({printer, 0});
    while (it != Added().paths.end() && it->first.first == printer) {
        UnbindHandedFile(it->second);
        it = Added().paths.erase(it);
    }
}

}  // namespace platform::spooler
