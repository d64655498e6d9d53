#include "spooler/added_job_files.h"

#include <map>
#include <mutex>
#include <utility>

#include "files/handed_files.h"
#include "spooler/spooler_requests.h"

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

// Asks the engine for the job's spool file, for reading and writing.
Descriptor OpenAddedJobFile(HANDLE printer, DWORD jobId) {
    Descriptor file;
    Request(kOpenAddedJobFile, Message(printer, jobId), [&](MessageReader& results) {
        file = results.TakeDescriptor();
        return TRUE;
    });
    return file;
}

}  // namespace

void BindAddedJobFile(HANDLE printer, DWORD jobId, const std::u16string& path) {
    BindHandedFile(path, [printer, jobId] { return OpenAddedJobFile(printer, jobId); });
    std::lock_guard lock(Added().mutex);
    Added().paths[{printer, jobId}] = path;
}

void UnbindAddedJobFile(HANDLE printer, DWORD jobId) {
    std::lock_guard lock(Added().mutex);
    const auto found = Added().paths.find({printer, jobId});
    if (found == Added().paths.end())
        return;
    UnbindHandedFile(found->second);
    Added().paths.erase(found);
}

void UnbindAddedJobFiles(HANDLE printer) {
    std::lock_guard lock(Added().mutex);
    auto it = Added().paths.lower_bound({printer, 0});
    while (it != Added().paths.end() && it->first.first == printer) {
        UnbindHandedFile(it->second);
        it = Added().paths.erase(it);
    }
}

}  // namespace platform::spooler
