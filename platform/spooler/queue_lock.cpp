#include "spooler/queue_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "spooler/spool_files.h"

namespace platform::spooler {

std::optional<QueueLock> QueueLock::TryAcquire(std::u16string_view printerName) {
    const auto path = QueueLockPath(printerName);
    if (!path || EnsureSpoolDirectory() != 0)
        return std::nullopt;
    const int fd = open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::nullopt;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return std::nullopt;
    }
    return QueueLock(fd);
}

QueueLock::~QueueLock() {
    if (fd_ < 0)
        return;
    flock(fd_, LOCK_UN);  // also for copies of the descriptor that a fork left in a child
    close(fd_);
}

}  // namespace platform::spooler
