// Open file handles and the sharing rules between them.
#pragma once

#include <sys/types.h>

#include <compare>
#include <memory>
#include <mutex>

#include <windows.h>

namespace platform {

// A file as the file system knows it, whatever path reached it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The data rights of a handle, generic rights already mapped.
enum FileRights : DWORD {
    kReadRight = 0x1,
    kWriteRight = 0x2,
    kDeleteRight = 0x4,
};

struct OpenFile {
    OpenFile(int descriptor, FileIdentity id, DWORD fileRights, DWORD shareMode)
        : fd(descriptor), identity(id), rights(fileRights), share(shareMode) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    const int fd;
    const FileIdentity identity;
    const DWORD rights;  // FileRights
    const DWORD share;   // FILE_SHARE_*
};

// The lock under which a caller checks the sharing rules and adds the handle it opens, so
// that no other open of this process slips in between.
std::unique_lock<std::mutex> LockFileSharing();
// True when the handles open on the file allow another open with these rights and sharing.
bool SharingAllows(const FileIdentity& identity, DWORD rights, DWORD share);
// Adds the handle (under LockFileSharing).
HANDLE AddFileHandle(std::shared_ptr<OpenFile> file);
// The open file behind a handle; null with ERROR_INVALID_HANDLE for any other handle.
std::shared_ptr<OpenFile> FindFileHandle(HANDLE handle);

}  // namespace platform
