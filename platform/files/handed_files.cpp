#include "files/handed_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include <platform_extensions.h>

#include "files/file_handles.h"
#include "files/system_errors.h"

namespace platform {
namespace {

struct HandedFiles {
    std::mutex mutex;
    std::map<std::u16string, HandedFileOpener> byPath;  // by the upper-case path
};

HandedFiles& Handed() {
    static auto* files = new HandedFiles;
    return *files;
}

std::u16string Key(std::u16string_view path) {
    std::u16string key(path);
    for (char16_t& c : key)
        c = towupper(c);
    return key;
}

}  // namespace

void BindHandedFile(std::u16string_view windowsPath, HandedFileOpener opener) {
    std::lock_guard lock(Handed().mutex);
    Handed().byPath[Key(windowsPath)] = std::move(opener);
}

void UnbindHandedFile(std::u16string_view windowsPath) {
    std::lock_guard lock(Handed().mutex);
    Handed().byPath.erase(Key(windowsPath));
}

std::optional<Descriptor> OpenHandedFile(std::u16string_view windowsPath) {
    HandedFileOpener opener;
    {
        std::lock_guard lock(Handed().mutex);
        const auto found = Handed().byPath.find(Key(windowsPath));
        if (found == Handed().byPath.end())
            return std::nullopt;
        opener = found->second;
    }
    return opener();
}

HANDLE OpenDescriptor(Descriptor file, DWORD rights, DWORD share, bool truncate) {
    struct stat status {};
    if (fstat(file.get(), &status) != 0)
        return Fail(ErrorFromErrno(errno), INVALID_HANDLE_VALUE);
    const FileIdentity identity{status.st_dev, status.st_ino};
    auto lock = LockFileSharing();
    if (!SharingAllows(identity, rights, share))
        return Fail(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
    if (truncate && ftruncate(file.get(), 0) != 0)
        return Fail(ErrorFromErrno(errno), INVALID_HANDLE_VALUE);
    return AddFileHandle(std::make_shared<OpenFile>(file.Release(), identity, rights, share));
}

}  // namespace platform
