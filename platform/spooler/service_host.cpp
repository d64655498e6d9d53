#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <platform_service_host.h>
#include <windows.h>

#include "base/handle_table.h"
#include "paths/root_directory.h"
#include "registry/registry_store.h"
#include "service/service_link.h"
#include "service/service_server.h"
#include "spooler/despooler.h"
#include "spooler/printer_ports.h"
#include "spooler/printer_store.h"
#include "spooler/spool_files.h"

namespace platform::service {
namespace {

namespace fs = std::filesystem;

// Far above the values of a client's own handles, so that a handle the service gives never
// equals one the client made itself.
constexpr ULONG_PTR kServiceHandleValues = ULONG_PTR{1} << 46;

std::string Describe(const fs::path& path, const std::string& problem) {
    return path.string() + ": " + problem;
}

// A folder of the root as the service keeps it: a real folder (no link) with `mode`, made when
// missing. It is the service's own, or root's and then written by nobody else.
bool KeepFolder(const fs::path& folder, mode_t mode, std::string& failure) {
    if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
        failure = Describe(folder, std::strerror(errno));
        return false;
    }
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        failure = Describe(folder, "is not a folder");
        return false;
    }
    if (status.st_uid == 0 && status.st_uid != geteuid() && (status.st_mode & 022) == 0)
        return true;
    if (status.st_uid != geteuid()) {
        failure = Describe(folder, "belongs to uid " + std::to_string(status.st_uid) +
                                       "; the service's root must belong to its own user (uid " +
                                       std::to_string(geteuid()) + ")");
        return false;
    }
    if (chmod(folder.c_str(), mode) != 0) {
        failure = Describe(folder, std::strerror(errno));
        return false;
    }
    return true;
}

// The host folders of a Windows path, from its drive down.
std::optional<std::vector<fs::path>> FoldersOf(const std::u16string& windowsPath) {
    const auto path = HostPath(windowsPath);
    if (!path)
        return std::nullopt;
    std::vector<fs::path> folders;
    const fs::path relative = path->lexically_relative(RootDirectory());
    fs::path folder = RootDirectory();
    for (const fs::path& part : relative) {
        folder /= part;
        folders.push_back(folder);
    }
    return folders;
}

// Others may pass through the root to its socket and to the driver folder, whose modules
// their programs load, and read nothing else.
bool PrepareRoot(std::string& failure) {
    if (!EnsureRootDirectory()) {
        failure = Describe(RootDirectory(), std::strerror(errno));
        return false;
    }
    if (!KeepFolder(RootDirectory(), 0711, failure))
        return false;
    const auto drivers = FoldersOf(spooler::DriverDirectory());
    const auto spool = FoldersOf(spooler::SpoolDirectory());
    if (!drivers || !spool) {
        failure = "the spooler's folders cannot be mapped under the root";
        return false;
    }
    const size_t readableFolders = 3;  // "drivers\x64\3"
    for (size_t i = 0; i < drivers->size(); ++i) {
        const mode_t mode = i + readableFolders >= drivers->size() ? 0755 : 0711;
        if (!KeepFolder((*drivers)[i], mode, failure))
            return false;
    }
    if (!KeepFolder(spool->back(), 0700, failure))
        return false;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file = RegistryDatabasePath().string() + suffix;
        if (chmod(file.c_str(), 0600) != 0 && errno != ENOENT) {
            failure = Describe(file, std::strerror(errno));
            return false;
        }
    }
    return true;
}

// One service per root: an exclusive lock on "spoolsvc.lock", held while the process lives.
bool TakeServiceLock(std::string& failure) {
    const fs::path path = RootDirectory() / "spoolsvc.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = Describe(path, std::strerror(errno));
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        failure = "another spooler service serves " + RootDirectory().string();
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path SpoolerServiceSocket() {
    return ServiceSocketPath();
}

bool SpoolerServiceAnswers() {
    return ServiceAnswers();
}

bool StartSpoolerService(std::string& failure) {
    if (!PrepareRoot(failure) || !TakeServiceLock(failure) || !ListenOnRoot(failure))
        return false;
    HostEngineInThisProcess();
    StartHandleValuesAt(kServiceHandleValues);
    spooler::OpenEveryPrinterPort();
    for (const std::u16string& printer : spooler::PrinterNames())
        spooler::LookAtQueue(printer);
    return true;
}

void RunSpoolerService() {
    ServeClients(spooler::StopEngine);
}

void StopSpoolerService() {
    StopServing();
}

}  // namespace platform::service
