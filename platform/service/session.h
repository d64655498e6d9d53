// Who makes a request of the spooler engine, and what the engine keeps for that caller from one
// request to the next (open printers, open registry keys). A client of the spooler service is
// known by its socket's credentials, never by what it says; this process's own calls form one
// session of their own.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>

namespace platform::service {

struct Caller {
    uid_t uid = 0;
    gid_t gid = 0;
    pid_t pid = 0;
};

// The process itself, as each thread first sees it; a child looks again after fork, since it
// may change its user before its first call.
Caller ThisProcess();
uid_t EffectiveUserOfThisProcess();

class Session {
public:
    // A client of the service.
    explicit Session(const Caller& client) : client_(client) {}
    // The session of this process's own calls, made on first use and never ended.
    static Session& OfThisProcess();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Caller Who() const { return client_ ? *client_ : ThisProcess(); }
    // A client of the service, which holds only its user's rights and reaches the machine's
    // shared state only through the engine.
    bool IsClient() const { return client_.has_value(); }

    // What an area keeps for the session, made on first use and destroyed with the session.
    template <typename State>
    State& Keep() {
        std::lock_guard lock(mutex_);
        std::shared_ptr<void>& kept = states_[typeid(State)];
        if (!kept)
            kept = std::make_shared<State>();
        return *static_cast<State*>(kept.get());
    }

private:
    Session() = default;

    std::optional<Caller> client_;
    std::mutex mutex_;
    std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace platform::service
