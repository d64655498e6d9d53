#include "spooler/spool_files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "files/system_errors.h"

namespace platform::spooler {
namespace {

constexpr size_t kMaxIdDigits = 10;  // a DWORD
constexpr char16_t kSpoolSuffix[] = u".SPL";

std::u16string JobNumber(DWORD jobId) {
    char text[16];
    std::snprintf(text, sizeof text, "%05u", jobId);
    return Utf8ToUtf16(text);
}

std::u16string HashText(uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return Utf8ToUtf16(text);
}

// A regular file of this process's user with no other name: not something planted or linked.
bool IsOwnFile(const Descriptor& file) {
    struct stat status {};
    return fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == geteuid() && status.st_nlink == 1;
}

// Creates the file exclusively, without following a link; whatever had the name before (left
// by a crash, or planted) is removed first.
Descriptor CreateExclusively(const std::filesystem::path& path, int access) {
    const int flags = access | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Descriptor file(open(path.c_str(), flags, 0600));
    if (!file && errno == EEXIST && unlink(path.c_str()) == 0)
        file = Descriptor(open(path.c_str(), flags, 0600));
    return file;
}

// "00005.SPL" is job 5's.
std::optional<DWORD> IdOfSpoolFile(const std::string& name) {
    const size_t dot = name.size() > 4 ? name.size() - 4 : 0;
    if (dot == 0 || dot > kMaxIdDigits || strcasecmp(name.c_str() + dot, ".SPL") != 0)
        return std::nullopt;
    ULONGLONG id = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
        id = id * 10 + (name[i] - '0');
    }
    return id > 0 && id <= 0xFFFFFFFF ? std::optional(static_cast<DWORD>(id)) : std::nullopt;
}

uint64_t FoldedNameHash(std::u16string_view name) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char16_t c : name) {
        hash = (hash ^ towupper(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::u16string SpoolDirectory() {
    WCHAR system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    return std::u16string(system) + u"\\spool\\PRINTERS";
}

std::u16string SpoolFilePath(DWORD jobId) {
    return SpoolDirectory() + u"\\" + JobNumber(jobId) + kSpoolSuffix;
}

size_t MaxSpoolFilePathChars() {
    return SpoolDirectory().size() + 1 + kMaxIdDigits + std::size(kSpoolSuffix);
}

std::optional<std::filesystem::path> SpoolFileHostPath(DWORD jobId) {
    return HostPath(SpoolFilePath(jobId));
}

DWORD EnsureSpoolDirectory() {
    const auto directory = HostPath(SpoolDirectory());
    if (!directory)
        return ERROR_PATH_NOT_FOUND;
    std::error_code error;
    std::filesystem::create_directories(*directory, error);
    return error ? ErrorFromErrno(error.value()) : ERROR_SUCCESS;
}

DWORD CreateSpoolFile(DWORD jobId, Descriptor& file) {
    const auto path = SpoolFileHostPath(jobId);
    if (!path)
        return ERROR_PATH_NOT_FOUND;
    file = CreateExclusively(*path, O_RDWR);
    if (!file)
        return ErrorFromErrno(errno);
    return IsOwnFile(file) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

DWORD OpenSpoolFile(DWORD jobId, Descriptor& file, bool forWriting) {
    const auto path = SpoolFileHostPath(jobId);
    const int flags = (forWriting ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    file = Descriptor(path ? open(path->c_str(), flags) : -1);
    if (!file)
        return errno == ENOENT || !path ? ERROR_SPOOL_FILE_NOT_FOUND : ERROR_INVALID_DATA;
    return IsOwnFile(file) ? ERROR_SUCCESS : ERROR_INVALID_DATA;
}

ULONGLONG SpoolFileStamp(const struct stat& status) {
    const auto changed = static_cast<ULONGLONG>(status.st_ctim.tv_sec) * 1000000000 +
                         static_cast<ULONGLONG>(status.st_ctim.tv_nsec);
    return (static_cast<ULONGLONG>(status.st_ino) * 1000003) ^ changed;
}

void DeleteSpoolFile(DWORD jobId) {
    if (const auto path = SpoolFileHostPath(jobId))
        unlink(path->c_str());
}

std::vector<DWORD> SpoolFileIds() {
    std::vector<DWORD> ids;
    const auto directory = HostPath(SpoolDirectory());
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(directory.value_or(std::filesystem::path()), error)) {
        if (const auto id = IdOfSpoolFile(entry.path().filename().string()))
            ids.push_back(*id);
    }
    return ids;
}

std::optional<std::filesystem::path> QueueLockPath(std::u16string_view printerName) {
    return HostPath(SpoolDirectory() + u"\\" + HashText(FoldedNameHash(printerName)) + u".LCK");
}

int OpenQueueLockFile(std::u16string_view printerName) {
    const auto path = QueueLockPath(printerName);
    if (!path || EnsureSpoolDirectory() != ERROR_SUCCESS)
        return -1;
    // Made if missing in the same step as opened, so that processes opening it at once share
    // one file; only a link or a file not ours is replaced.
    Descriptor file(
        open(path->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!file || !IsOwnFile(file))
        file = CreateExclusively(*path, O_RDWR);
    return file && IsOwnFile(file) ? file.Release() : -1;
}

}  // namespace platform::spooler
