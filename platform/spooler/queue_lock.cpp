#include "spooler/queue_lock.h"

#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "spooler/spool_files.h"

namespace platform::spooler {
namespace {

// A safety net for an event lost to a replaced lock file; waking is otherwise by event.
constexpr int kRecheckMs = 5000;

bool Lock(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Sleeps until the lock file is closed by a process that had it open for writing (as every
// holder has), or `stopEvent` is readable; false for the latter.
bool WaitForClose(int watch, int stopEvent) {
    pollfd events[2] = {{watch, POLLIN, 0}, {stopEvent, POLLIN, 0}};
    if (poll(events, 2, kRecheckMs) > 0 && (events[1].revents & POLLIN))
        return false;
    char drained[4096];
    while (read(watch, drained, sizeof drained) > 0) {
    }
    return true;
}

}  // namespace

std::optional<QueueLock> QueueLock::TryAcquire(std::u16string_view printerName) {
    const int fd = OpenQueueLockFile(printerName);
    if (fd < 0)
        return std::nullopt;
    if (!Lock(fd)) {
        close(fd);
        return std::nullopt;
    }
    return QueueLock(fd);
}

std::optional<QueueLock> QueueLock::AcquireWhenFree(std::u16string_view printerName,
                                                    int stopEvent) {
    // The descriptor stays open while waiting: closing it would wake this very wait.
    const int fd = OpenQueueLockFile(printerName);
    const int watch = fd < 0 ? -1 : inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const auto path = QueueLockPath(printerName);
    bool locked = false;
    if (watch >= 0 && inotify_add_watch(watch, path->c_str(), IN_CLOSE_WRITE) >= 0) {
        while (!(locked = Lock(fd)) && WaitForClose(watch, stopEvent)) {
        }
    }
    if (watch >= 0)
        close(watch);
    if (locked)
        return QueueLock(fd);
    if (fd >= 0)
        close(fd);
    return std::nullopt;
}

QueueLock::~QueueLock() {
    if (fd_ < 0)
        return;
    flock(fd_, LOCK_UN);  // also for copies of the descriptor that a fork left in a child
    close(fd_);
}

}  // namespace platform::spooler
