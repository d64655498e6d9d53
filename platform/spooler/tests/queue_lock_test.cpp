// The lock that makes one sender at a time take a printer's queue.
#include "spooler/queue_lock.h"

#include <barrier>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <platform_extensions.h>

namespace {

using platform::spooler::QueueLock;

// Two senders that take a queue whose lock file does not exist yet, at the same moment: one of
// them gets it.
TEST(QueueLock, OfTwoTakingANewQueueAtOnceOneGetsIt) {
    for (int printer = 0; printer < 200; ++printer) {
        const std::u16string name = platform::Utf8ToUtf16("Printer " + std::to_string(printer));
        std::barrier start(2), done(2);
        int taken = 0;
        std::mutex counted;
        const auto take = [&] {
            start.arrive_and_wait();
            const std::optional<QueueLock> lock = QueueLock::TryAcquire(name);
            {
                std::lock_guard guard(counted);
                taken += lock.has_value();
            }
            done.arrive_and_wait();  // held until both have tried
        };
        std::thread other(take);
        take();
        other.join();
        ASSERT_EQ(taken, 1) << "printer " << printer;
    }
}

}  // namespace
