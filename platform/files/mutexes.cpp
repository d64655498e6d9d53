// Mutexes: a robust pthread mutex, in private memory when unnamed, else in a small file under
// the root that every process mapping it shares. "Global\" names live in a folder every user
// may use (sticky, files readable and writable by all); other names in a folder of the user.
// Each process holds a shared lock on the file while it has the mutex open; the last one to
// close it removes the file, and a file that nobody holds (its owners crashed) is stale.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "base/clock.h"
#include "base/descriptor.h"
#include "base/waitable.h"
#include "paths/root_directory.h"

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kGlobalPrefix = u"Global\\";
constexpr std::u16string_view kLocalPrefix = u"Local\\";
constexpr size_t kMaxFileName = 200;

class Mutex final : public platform::Waitable {
public:
    // Takes over a mapping whose mutex is initialised; `lockFile` is empty for an unnamed mutex.
    Mutex(pthread_mutex_t* shared, platform::Descriptor lockFile, fs::path path)
        : shared_(shared), lockFile_(std::move(lockFile)), path_(std::move(path)) {}
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    ~Mutex() override {
        // A mutex still held by a thread of this process stays mapped: the thread's list of
        // robust mutexes points into it.
        std::unique_lock lock(platform::ClockWaitMutex());
        if (heldHere_ == 0)
            munmap(shared_, sizeof(pthread_mutex_t));
        if (lockFile_ && flock(lockFile_.get(), LOCK_EX | LOCK_NB) == 0 && StillNamed())
            unlink(path_.c_str());
    }

    DWORD TryTake() override {
        const int status = pthread_mutex_trylock(shared_);
        if (status == EOWNERDEAD) {
            // The owner died, so no thread of ours held it before.
            pthread_mutex_consistent(shared_);
            heldHere_ = 1;
            owner_ = gettid();
            return WAIT_ABANDONED;
        }
        if (status != 0)
            return WAIT_TIMEOUT;
        ++heldHere_;
        owner_ = gettid();
        return WAIT_OBJECT_0;
    }
    void GiveBack() override { Release(); }
    bool ChangesElsewhere() const override { return true; }

    // Under ClockWaitMutex(). False when the calling thread does not own the mutex: a thread of
    // another process, or another thread of this one, holds it, or none does.
    bool Release() {
        if (heldHere_ == 0 || owner_ != gettid() || pthread_mutex_unlock(shared_) != 0)
            return false;
        --heldHere_;
        return true;
    }

private:
    bool StillNamed() const {
        struct stat named {};
        struct stat open {};
        return lstat(path_.c_str(), &named) == 0 && fstat(lockFile_.get(), &open) == 0 &&
               named.st_dev == open.st_dev && named.st_ino == open.st_ino;
    }

    pthread_mutex_t* const shared_;
    const platform::Descriptor lockFile_;
    const fs::path path_;
    int heldHere_ = 0;  // guarded by ClockWaitMutex()
    pid_t owner_ = 0;   // the thread of this process that held it last; guarded likewise
};

// The named mutexes this process has open, so that its handles to one name share one object.
struct OpenMutexes {
    std::mutex mutex;
    std::map<fs::path, std::weak_ptr<Mutex>> byPath;
};

OpenMutexes& Opened() {
    static auto* opened = new OpenMutexes;
    return *opened;
}

pthread_mutex_t* MapMutex(int fd) {
    void* address = mmap(nullptr, sizeof(pthread_mutex_t), PROT_READ | PROT_WRITE,
                         fd < 0 ? MAP_PRIVATE | MAP_ANONYMOUS : MAP_SHARED, fd, 0);
    return address == MAP_FAILED ? nullptr : static_cast<pthread_mutex_t*>(address);
}

void InitialiseMutex(pthread_mutex_t* shared, bool processShared) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    if (processShared)
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutex_init(shared, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

// A folder for mutex files that is a real folder (not a link) with the given mode.
std::optional<fs::path> MutexFolder(bool global) {
    if (!platform::EnsureRootDirectory())
        return std::nullopt;
    const fs::path parent = platform::RootDirectory() / "kernel_objects";
    const fs::path folder =
        parent / (global ? std::string("Global") : "user-" + std::to_string(getuid()));
    const mode_t mode = global ? 01777 : 0700;
    for (const auto& [path, wanted] : {std::pair{parent, mode_t{0755}}, std::pair{folder, mode}}) {
        if (mkdir(path.c_str(), wanted) == 0)
            chmod(path.c_str(), wanted);  // past the umask
        struct stat made {};
        if (lstat(path.c_str(), &made) != 0 || !S_ISDIR(made.st_mode) ||
            (path == folder && !global && made.st_uid != getuid()))
            return std::nullopt;
    }
    return folder;
}

// The file name of a mutex name: letters, digits and "-_{}" as they are, every other byte of
// the UTF-8 text as "%XX".
std::optional<std::string> EncodedName(std::u16string_view name) {
    std::string encoded;
    for (const unsigned char c : platform::Utf16ToUtf8(name)) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '{' || c == '}') {
            encoded += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            encoded += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    if (encoded.size() > kMaxFileName)
        return std::nullopt;
    return encoded;
}

// The file of a named mutex, or the error that the name gives.
std::pair<fs::path, DWORD> MutexPath(std::u16string_view name) {
    bool global = false;
    if (name.starts_with(kGlobalPrefix)) {
        global = true;
        name.remove_prefix(kGlobalPrefix.size());
    } else if (name.starts_with(kLocalPrefix)) {
        name.remove_prefix(kLocalPrefix.size());
    }
    const auto encoded = EncodedName(name);
    if (!encoded)
        return {{}, ERROR_FILENAME_EXCED_RANGE};
    const auto folder = MutexFolder(global);
    if (!folder)
        return {{}, ERROR_PATH_NOT_FOUND};
    return {*folder / *encoded, ERROR_SUCCESS};
}

std::shared_ptr<Mutex> AlreadyOpen(const fs::path& path) {
    std::lock_guard lock(Opened().mutex);
    const auto found = Opened().byPath.find(path);
    return found == Opened().byPath.end() ? nullptr : found->second.lock();
}

std::shared_ptr<Mutex> Remember(const fs::path& path, std::shared_ptr<Mutex> mutex) {
    std::lock_guard lock(Opened().mutex);
    Opened().byPath[path] = mutex;
    return mutex;
}

// Opens the existing mutex file, taking a shared lock on it; ERROR_FILE_NOT_FOUND when it is
// missing, stale (removed here) or being removed.
std::pair<std::shared_ptr<Mutex>, DWORD> OpenMutexFile(const fs::path& path) {
    if (auto open = AlreadyOpen(path))
        return {open, ERROR_SUCCESS};
    platform::Descriptor file(open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!file)
        return {nullptr, errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED};
    struct stat status {};
    if (flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
        unlink(path.c_str());
        return {nullptr, ERROR_FILE_NOT_FOUND};
    }
    if (flock(file.get(), LOCK_SH) != 0 || fstat(file.get(), &status) != 0 || status.st_nlink == 0)
        return {nullptr, ERROR_FILE_NOT_FOUND};
    if (!S_ISREG(status.st_mode) || status.st_size != sizeof(pthread_mutex_t))
        return {nullptr, ERROR_INVALID_HANDLE};
    pthread_mutex_t* shared = MapMutex(file.get());
    if (shared == nullptr)
        return {nullptr, ERROR_NOT_ENOUGH_MEMORY};
    return {Remember(path, std::make_shared<Mutex>(shared, std::move(file), path)), ERROR_SUCCESS};
}

// Makes the file whole under a temporary name and links it into place, so that no process
// ever maps a mutex that is not yet initialised. Null with ERROR_ALREADY_EXISTS when another
// process linked its file first.
std::pair<std::shared_ptr<Mutex>, DWORD> CreateMutexFile(const fs::path& path, bool global,
                                                         bool initialOwner) {
    std::string temporary = (path.parent_path() / ".new-XXXXXX").string();
    platform::Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
    if (!file)
        return {nullptr, ERROR_ACCESS_DENIED};
    pthread_mutex_t* shared = nullptr;
    if (fchmod(file.get(), global ? 0666 : 0600) != 0 ||
        ftruncate(file.get(), sizeof(pthread_mutex_t)) != 0 || flock(file.get(), LOCK_SH) != 0 ||
        (shared = MapMutex(file.get())) == nullptr) {
        unlink(temporary.c_str());
        return {nullptr, ERROR_NOT_ENOUGH_MEMORY};
    }
    InitialiseMutex(shared, true);
    auto mutex = std::make_shared<Mutex>(shared, std::move(file), path);
    std::lock_guard lock(platform::ClockWaitMutex());
    if (initialOwner)
        mutex->TryTake();
    const bool linked = link(temporary.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    unlink(temporary.c_str());
    if (!linked) {
        if (initialOwner)
            mutex->Release();
        return {nullptr, linkError == EEXIST ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED};
    }
    return {Remember(path, mutex), ERROR_SUCCESS};
}

HANDLE CreateNamedMutex(std::u16string_view name, bool initialOwner) {
    const auto [path, error] = MutexPath(name);
    if (error != ERROR_SUCCESS)
        return platform::Fail<HANDLE>(error);
    const bool global = name.starts_with(kGlobalPrefix);
    // Another process may link or remove the file between our looks; a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        auto [existing, openError] = OpenMutexFile(path);
        if (existing) {
            const HANDLE handle = platform::Waitables().Add(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
        if (openError != ERROR_FILE_NOT_FOUND)
            return platform::Fail<HANDLE>(openError);
        auto [made, createError] = CreateMutexFile(path, global, initialOwner);
        if (made) {
            const HANDLE handle = platform::Waitables().Add(made);
            SetLastError(ERROR_SUCCESS);
            return handle;
        }
        if (createError != ERROR_ALREADY_EXISTS)
            return platform::Fail<HANDLE>(createError);
    }
    return platform::Fail<HANDLE>(ERROR_ACCESS_DENIED);
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) try {
    if (name != nullptr && *name != 0)
        return CreateNamedMutex(platform::WideView(name), initialOwner);
    pthread_mutex_t* shared = MapMutex(-1);
    if (shared == nullptr)
        return platform::Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY);
    InitialiseMutex(shared, false);
    auto mutex = std::make_shared<Mutex>(shared, platform::Descriptor(), fs::path());
    if (initialOwner) {
        std::lock_guard lock(platform::ClockWaitMutex());
        mutex->TryTake();
    }
    SetLastError(ERROR_SUCCESS);
    return platform::Waitables().Add(mutex);
}
EXPORT_GUARD(nullptr)

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) try {
    if (name == nullptr || *name == 0)
        return platform::Fail<HANDLE>(ERROR_INVALID_PARAMETER);
    const auto [path, error] = MutexPath(platform::WideView(name));
    if (error != ERROR_SUCCESS)
        return platform::Fail<HANDLE>(error == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : error);
    auto [mutex, openError] = OpenMutexFile(path);
    if (!mutex)
        return platform::Fail<HANDLE>(openError);
    return platform::Waitables().Add(mutex);
}
EXPORT_GUARD(nullptr)

BOOL ReleaseMutex(HANDLE handle) try {
    const auto mutex = platform::FindWaitable<Mutex>(handle);
    if (!mutex)
        return FALSE;
    {
        std::lock_guard lock(platform::ClockWaitMutex());
        if (!mutex->Release())
            return platform::Fail(ERROR_NOT_OWNER);
    }
    platform::NotifyClockWaiters();
    return TRUE;
}
EXPORT_GUARD(FALSE)
