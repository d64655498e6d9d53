// A thread of the layer that belongs to the process that started it. A child made by fork
// inherits the object but not the thread: there the object neither joins nor detaches, it is
// forgotten.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <utility>

namespace platform {

class ProcessThread {
public:
    ProcessThread() = default;
    template <typename Function, typename... Arguments>
    explicit ProcessThread(Function&& function, Arguments&&... arguments)
        : thread_(std::make_unique<std::thread>(std::forward<Function>(function),
                                                std::forward<Arguments>(arguments)...)),
          owner_(getpid()) {}
    ProcessThread(ProcessThread&& other) noexcept = default;
    ProcessThread& operator=(ProcessThread&& other) noexcept;
    ProcessThread(const ProcessThread&) = delete;
    ProcessThread& operator=(const ProcessThread&) = delete;
    ~ProcessThread() { Join(); }

    // Waits for the thread to end, unless this process is a child that does not have it.
    void Join();

private:
    std::unique_ptr<std::thread> thread_;
    pid_t owner_ = 0;
};

}  // namespace platform
