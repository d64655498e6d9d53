#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include <platform_extensions.h>
#include <windows.h>

#include "files/file_handles.h"
#include "files/handed_files.h"
#include "files/system_errors.h"

using namespace platform;

namespace {

DWORD RightsOf(DWORD access) {
    DWORD rights = 0;
    if (access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA))
        rights |= kReadRight;
    if (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) {
        rights |= kWriteRight;
    }
    if (access & (GENERIC_ALL | DELETE))
        rights |= kDeleteRight;
    return rights;
}

int OpenFlags(DWORD rights, DWORD disposition) {
    int flags = O_CLOEXEC;
    if ((rights & kReadRight) && (rights & kWriteRight)) {
        flags |= O_RDWR;
    } else if (rights & kWriteRight) {
        flags |= O_WRONLY;
    } else {
        flags |= O_RDONLY;
    }
    switch (disposition) {
        case CREATE_NEW:
            return flags | O_CREAT | O_EXCL;
        case CREATE_ALWAYS:
            return flags | O_CREAT | O_TRUNC;
        case OPEN_ALWAYS:
            return flags | O_CREAT;
        case TRUNCATE_EXISTING:
            return flags | O_TRUNC;
        default:
            return flags;
    }
}

FileIdentity IdentityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

// The error for a path that does not exist: a missing file, or a missing directory on its way.
DWORD MissingError(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path.parent_path(), error) ? ERROR_FILE_NOT_FOUND
                                                                    : ERROR_PATH_NOT_FOUND;
}

DWORD FailedCallError(const std::filesystem::path& path) {
    return errno == ENOENT ? MissingError(path) : ErrorFromErrno(errno);
}

std::optional<std::filesystem::path> MappedPath(LPCWSTR name) {
    if (name == nullptr)
        return std::nullopt;
    return HostPath(WideView(name));
}

// Where the file stands before the open: absent, or present and open to the rules.
DWORD CheckExisting(const std::filesystem::path& path, DWORD rights, DWORD share, DWORD disposition,
                    bool& exists) {
    struct stat status {};
    exists = stat(path.c_str(), &status) == 0;
    if (!exists) {
        if (errno != ENOENT)
            return ErrorFromErrno(errno);
        return disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING ? MissingError(path)
                                                                                : ERROR_SUCCESS;
    }
    if (S_ISDIR(status.st_mode))
        return ERROR_ACCESS_DENIED;
    if (disposition == CREATE_NEW)
        return ERROR_FILE_EXISTS;
    if (!SharingAllows(IdentityOf(status), rights, share))
        return ERROR_SHARING_VIOLATION;
    return ERROR_SUCCESS;
}

// Runs `work` on the open file of a handle that holds `rights`.
template <typename Work>
BOOL WithFile(HANDLE handle, DWORD rights, Work work) {
    const auto file = FindFileHandle(handle);
    if (!file)
        return FALSE;
    if ((file->rights & rights) != rights)
        return Fail(ERROR_ACCESS_DENIED);
    return work(*file);
}

std::optional<off_t> Seek(const OpenFile& file, LONGLONG distance, DWORD method) {
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (method > FILE_END)
        return Fail(ERROR_INVALID_PARAMETER, std::nullopt);
    if (method == FILE_BEGIN && distance < 0)
        return Fail(ERROR_NEGATIVE_SEEK, std::nullopt);
    const off_t position = lseek(file.fd, distance, kWhence[method]);
    if (position < 0)
        return Fail(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno), std::nullopt);
    return position;
}

std::optional<off_t> SizeOf(HANDLE handle) {
    const auto file = FindFileHandle(handle);
    if (!file)
        return std::nullopt;
    struct stat status {};
    if (fstat(file->fd, &status) != 0)
        return Fail(ErrorFromErrno(errno), std::nullopt);
    return status.st_size;
}

// A handed file exists: it opens as an existing file does.
HANDLE OpenHanded(Descriptor file, DWORD rights, DWORD share, DWORD disposition) {
    if (!file)
        return INVALID_HANDLE_VALUE;  // the opener's error
    if (disposition == CREATE_NEW)
        return Fail(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
    const bool truncate = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    const HANDLE handle = OpenDescriptor(std::move(file), rights, share, truncate);
    if (handle != INVALID_HANDLE_VALUE) {
        const bool reportsExisting = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
        SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    }
    return handle;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD disposition, DWORD, HANDLE templateFile) try {
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING || templateFile != nullptr ||
        (shareMode & ~(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) != 0) {
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    const DWORD rights = RightsOf(access);
    if (disposition == TRUNCATE_EXISTING && !(rights & kWriteRight)) {
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    if (fileName != nullptr) {
        if (std::optional<Descriptor> handed = OpenHandedFile(WideView(fileName)))
            return OpenHanded(std::move(*handed), rights, shareMode, disposition);
    }
    const auto path = MappedPath(fileName);
    if (!path)
        return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);

    auto lock = LockFileSharing();
    bool existed = false;
    if (const DWORD error = CheckExisting(*path, rights, shareMode, disposition, existed)) {
        return Fail(error, INVALID_HANDLE_VALUE);
    }
    const int fd = open(path->c_str(), OpenFlags(rights, disposition), 0666);
    if (fd < 0)
        return Fail(FailedCallError(*path), INVALID_HANDLE_VALUE);
    struct stat status {};
    fstat(fd, &status);
    const HANDLE handle =
        AddFileHandle(std::make_shared<OpenFile>(fd, IdentityOf(status), rights, shareMode));
    const bool reportsExisting =
        existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}
EXPORT_GUARD(INVALID_HANDLE_VALUE)

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read,
              LPOVERLAPPED overlapped) try {
    if (read != nullptr)
        *read = 0;
    if (overlapped != nullptr || (buffer == nullptr && toRead > 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return WithFile(handle, kReadRight, [&](const OpenFile& file) {
        DWORD done = 0;
        while (done < toRead) {
            const ssize_t n = ::read(file.fd, static_cast<BYTE*>(buffer) + done, toRead - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Fail(ErrorFromErrno(errno));
            if (n == 0)
                break;
            done += static_cast<DWORD>(n);
        }
        if (read != nullptr)
            *read = done;
        return TRUE;
    });
}
EXPORT_GUARD(FALSE)

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped) try {
    if (written != nullptr)
        *written = 0;
    if (overlapped != nullptr || (buffer == nullptr && toWrite > 0)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return WithFile(handle, kWriteRight, [&](const OpenFile& file) {
        DWORD done = 0;
        while (done < toWrite) {
            const ssize_t n =
                ::write(file.fd, static_cast<const BYTE*>(buffer) + done, toWrite - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                if (written != nullptr)
                    *written = done;
                return Fail(ErrorFromErrno(errno));
            }
            done += static_cast<DWORD>(n);
        }
        if (written != nullptr)
            *written = done;
        return TRUE;
    });
}
EXPORT_GUARD(FALSE)

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) try {
    const auto size = SizeOf(handle);
    if (!size)
        return INVALID_FILE_SIZE;
    if (sizeHigh != nullptr)
        *sizeHigh = static_cast<DWORD>(static_cast<ULONGLONG>(*size) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(*size);
}
EXPORT_GUARD(INVALID_FILE_SIZE)

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) try {
    if (size == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const auto bytes = SizeOf(handle);
    if (!bytes)
        return FALSE;
    size->QuadPart = *bytes;
    return TRUE;
}
EXPORT_GUARD(FALSE)

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) try {
    const auto file = FindFileHandle(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    const LONGLONG move =
        distanceHigh == nullptr
            ? distance
            : static_cast<LONGLONG>(
                  (static_cast<ULONGLONG>(static_cast<DWORD>(*distanceHigh)) << 32) |
                  static_cast<DWORD>(distance));
    const auto position = Seek(*file, move, method);
    if (!position)
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh != nullptr)
        *distanceHigh = static_cast<LONG>(*position >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(*position);
}
EXPORT_GUARD(INVALID_SET_FILE_POINTER)

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                      DWORD method) try {
    const auto file = FindFileHandle(handle);
    if (!file)
        return FALSE;
    const auto position = Seek(*file, distance.QuadPart, method);
    if (!position)
        return FALSE;
    if (newPosition != nullptr)
        newPosition->QuadPart = *position;
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL FlushFileBuffers(HANDLE handle) try {
    return WithFile(handle, kWriteRight, [](const OpenFile& file) {
        return fsync(file.fd) == 0 ? TRUE : Fail(ErrorFromErrno(errno));
    });
}
EXPORT_GUARD(FALSE)

BOOL DeleteFileW(LPCWSTR fileName) try {
    const auto path = MappedPath(fileName);
    if (!path)
        return Fail(ERROR_PATH_NOT_FOUND);
    auto lock = LockFileSharing();
    struct stat status {};
    if (lstat(path->c_str(), &status) != 0)
        return Fail(FailedCallError(*path));
    if (S_ISDIR(status.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (!SharingAllows(IdentityOf(status), kDeleteRight,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) {
        return Fail(ERROR_SHARING_VIOLATION);
    }
    return unlink(path->c_str()) == 0 ? TRUE : Fail(ErrorFromErrno(errno));
}
EXPORT_GUARD(FALSE)

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) try {
    const auto path = MappedPath(pathName);
    if (!path)
        return Fail(ERROR_PATH_NOT_FOUND);
    if (mkdir(path->c_str(), 0777) == 0)
        return TRUE;
    if (errno == EEXIST)
        return Fail(ERROR_ALREADY_EXISTS);
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
}
EXPORT_GUARD(FALSE)
