// The lock that makes one process at a time send a printer's queue: an exclusive flock on the
// printer's lock file, which the system drops when the holder dies.
#pragma once

#include <optional>
#include <string>

namespace platform::spooler {

class QueueLock {
public:
    // The lock, or nothing while another process or thread holds it.
    static std::optional<QueueLock> TryAcquire(std::u16string_view printerName);
    // The lock once its holder lets it go: sleeps until the holder closes the lock file (or
    // dies). Nothing when `stopEvent` (a descriptor) becomes readable first, or when the lock
    // file cannot be opened.
    static std::optional<QueueLock> AcquireWhenFree(std::u16string_view printerName, int stopEvent);
    ~QueueLock();
    QueueLock(QueueLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;
    QueueLock& operator=(QueueLock&&) = delete;

private:
    explicit QueueLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform::spooler
