#include "base/process_thread.h"

namespace platform {

ProcessThread& ProcessThread::operator=(ProcessThread&& other) noexcept {
    if (this != &other) {
        Join();
        thread_ = std::move(other.thread_);
        owner_ = other.owner_;
    }
    return *this;
}

void ProcessThread::Join() {
    if (!thread_)
        return;
    if (owner_ != getpid()) {
        (void)thread_.release();  // a std::thread of another process: never touched here
        return;
    }
    if (thread_->get_id() == std::this_thread::get_id()) {
        thread_->detach();  // the thread lets go of itself
    } else if (thread_->joinable()) {
        thread_->join();
    }
    thread_.reset();
}

}  // namespace platform
