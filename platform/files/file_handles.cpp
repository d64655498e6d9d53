#include "files/file_handles.h"

#include <unistd.h>

#include <map>
#include <mutex>

#include <platform_extensions.h>
#include <windows.h>

#include "base/handle_table.h"
#include "base/kernel_handles.h"

namespace platform {
namespace {

struct OpenFiles {
    std::mutex sharingMutex;
    HandleTable<OpenFile> handles;
    std::multimap<FileIdentity, std::shared_ptr<OpenFile>> byIdentity;  // guarded by sharingMutex
};

// Never destroyed: threads that outlive main may still close their files.
OpenFiles& Files() {
    static OpenFiles* files = new OpenFiles;
    return *files;
}

// What a holder of `rights` needs the other side to share.
DWORD ShareNeededFor(DWORD rights) {
    DWORD needed = 0;
    if (rights & kReadRight)
        needed |= FILE_SHARE_READ;
    if (rights & kWriteRight)
        needed |= FILE_SHARE_WRITE;
    if (rights & kDeleteRight)
        needed |= FILE_SHARE_DELETE;
    return needed;
}

bool CloseFileHandle(HANDLE handle) {
    std::lock_guard lock(Files().sharingMutex);
    const auto file = Files().handles.Remove(handle);
    if (!file)
        return false;
    auto [first, last] = Files().byIdentity.equal_range(file->identity);
    for (auto it = first; it != last; ++it) {
        if (it->second == file) {
            Files().byIdentity.erase(it);
            break;
        }
    }
    return true;
}

[[maybe_unused]] const bool registered = RegisterHandleKind(&CloseFileHandle);

}  // namespace

OpenFile::~OpenFile() {
    close(fd);
}

std::unique_lock<std::mutex> LockFileSharing() {
    return std::unique_lock(Files().sharingMutex);
}

// Handles without data rights take no part in sharing, as on the system.
bool SharingAllows(const FileIdentity& identity, DWORD rights, DWORD share) {
    if (rights == 0)
        return true;
    auto [first, last] = Files().byIdentity.equal_range(identity);
    for (auto it = first; it != last; ++it) {
        const OpenFile& open = *it->second;
        if (open.rights == 0)
            continue;
        const DWORD wanted = ShareNeededFor(rights);
        const DWORD held = ShareNeededFor(open.rights);
        if ((open.share & wanted) != wanted || (share & held) != held)
            return false;
    }
    return true;
}

HANDLE AddFileHandle(std::shared_ptr<OpenFile> file) {
    Files().byIdentity.emplace(file->identity, file);
    return Files().handles.Add(std::move(file));
}

std::shared_ptr<OpenFile> FindFileHandle(HANDLE handle) {
    auto file = Files().handles.Find(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

BOOL IsWritableFileHandle(HANDLE handle) {
    const auto file = FindFileHandle(handle);
    if (!file)
        return FALSE;
    if (!(file->rights & kWriteRight))
        return Fail(ERROR_ACCESS_DENIED);
    return TRUE;
}

}  // namespace platform
