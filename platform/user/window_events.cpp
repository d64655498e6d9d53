#include "user/window_events.h"

#include <atomic>

namespace platform::user {
namespace {

WindowObserver silent;
std::atomic<WindowObserver*> observer{&silent};

}  // namespace

WindowObserver& WindowEvents() {
    return *observer.load();
}

void SetWindowObserver(WindowObserver* replacement) {
    observer = replacement ? replacement : &silent;
}

}  // namespace platform::user
