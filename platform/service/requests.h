// Requests to the spooler engine: each area registers the requests it serves, each under its
// own number, and the engine's calls go through them whether the engine runs in this process
// or in the spooler service.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include <windows.h>

#include "service/message.h"
#include "service/session.h"

namespace platform::service {

// Serves one request: reads its arguments from `in`, writes its results to `out` and answers
// TRUE, or FALSE with the last error set (results written then, such as the size a buffer
// needs, reach the caller too). A malformed request may throw BadMessage.
using RequestHandler = BOOL (*)(Session& session, MessageReader& in, MessageWriter& out);

// Registers an area's requests, usually from a static initialiser of the area:
//   const bool registered = RegisterRequests({{kOpenPrinter, ServeOpenPrinter}, ...});
// Two registrations of one number stop the process: it is a mistake of the build.
bool RegisterRequests(std::initializer_list<std::pair<uint32_t, RequestHandler>> handlers);

// Serves a request message (its number, then its arguments) for the session: the reply holds
// the status, then the results.
MessageWriter Serve(Session& session, std::span<const BYTE> request,
                    std::vector<Descriptor> descriptors);

// The reply to a request: its status and what the engine handed back.
class Reply {
public:
    Reply(std::vector<BYTE> bytes, std::vector<Descriptor> descriptors);
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;

    DWORD Status() const { return status_; }
    bool Succeeded() const { return status_ == ERROR_SUCCESS; }
    MessageReader& Results() { return results_; }

private:
    std::vector<BYTE> bytes_;
    MessageReader results_;
    DWORD status_;
};

// Makes a request of the engine: in this process when it hosts the engine or its root is
// private to its user, else of the spooler service of the root. A reply that could not be had
// has the status of the failure (RPC_S_SERVER_UNAVAILABLE when no service answers).
Reply Call(uint32_t request, MessageWriter arguments);

}  // namespace platform::service
