#include "service/session.h"

#include <unistd.h>

namespace platform::service {

Caller ThisProcess() {
    return {getuid(), getgid(), getpid()};
}

Session& Session::OfThisProcess() {
    static Session* session = new Session;
    return *session;
}

// The areas' states end the session's work (open documents, for one) as they go.
Session::~Session() {
    std::map<std::type_index, std::shared_ptr<void>> states;
    {
        std::lock_guard lock(mutex_);
        states.swap(states_);
    }
}

}  // namespace platform::service
