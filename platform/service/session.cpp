#include "service/session.h"

#include <pthread.h>
#include <unistd.h>

namespace platform::service {
namespace {

// The process's ids as each thread first reads them; a child after fork, which the forking
// thread alone continues, reads them again.
struct ProcessIds {
    bool known = false;
    Caller caller;
    uid_t effectiveUser = 0;
};

thread_local ProcessIds ids;

const ProcessIds& TheIds() {
    static const bool forgottenInChildren =
        pthread_atfork(nullptr, nullptr, [] { ids.known = false; }) == 0;
    (void)forgottenInChildren;
    if (!ids.known)
        ids = {true, {getuid(), getgid(), getpid()}, geteuid()};
    return ids;
}

}  // namespace

Caller ThisProcess() {
    return TheIds().caller;
}

uid_t EffectiveUserOfThisProcess() {
    return TheIds().effectiveUser;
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
