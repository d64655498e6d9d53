#include "files/handed_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <platform_extensions.h>

#include "base/descriptor_map.h"
#include "files/file_handles.h"
#include "files/system_errors.h"

namespace platform {
namespace {

DescriptorMap<std::u16string>& Handed() {
    static auto* files = new DescriptorMap<std::u16string>;  // by the upper-case path
    return *files;
}

std::u16string Key(std::u16string_view path) {
    std::u16string key(path);
    for (char16_t& c : key)
        c = towupper(c);
    return key;
}

}  // namespace

void BindHandedFile(std::u16string_view windowsPath, Descriptor file) {
    Handed().Keep(Key(windowsPath), std::move(file));
}

void UnbindHandedFile(std::u16string_view windowsPath) {
    Handed().Forget(Key(windowsPath));
}

Descriptor HandedFile(std::u16string_view windowsPath) {
    return Handed().Copy(Key(windowsPath));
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
