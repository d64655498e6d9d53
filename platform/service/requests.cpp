#include "service/requests.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <unordered_map>

#include <platform_extensions.h>

namespace platform::service {
namespace {

// Filled by the areas' static initialisers, before any thread runs; only read afterwards.
std::unordered_map<uint32_t, RequestHandler>& Handlers() {
    static auto* handlers = new std::unordered_map<uint32_t, RequestHandler>;
    return *handlers;
}

DWORD Run(Session& session, std::span<const BYTE> request, std::vector<Descriptor> descriptors,
          MessageWriter& results) {
    try {
        MessageReader in(request, std::move(descriptors));
        const auto handler = Handlers().find(in.Number());
        if (handler == Handlers().end())
            return ERROR_NOT_SUPPORTED;
        return handler->second(session, in, results) ? ERROR_SUCCESS : GetLastError();
    } catch (const BadMessage&) {
        return ERROR_INVALID_PARAMETER;
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace

bool RegisterRequests(std::initializer_list<std::pair<uint32_t, RequestHandler>> handlers) {
    for (const auto& [number, handler] : handlers) {
        if (!Handlers().emplace(number, handler).second) {
            std::fprintf(stderr, "platform: request %#x registered twice\n", number);
            std::abort();
        }
    }
    return true;
}

MessageWriter Serve(Session& session, std::span<const BYTE> request,
                    std::vector<Descriptor> descriptors) {
    MessageWriter results;
    const DWORD status = Run(session, request, std::move(descriptors), results);
    MessageWriter reply;
    reply.Put(status);
    reply.Append(std::move(results));
    return reply;
}

Reply::Reply(std::vector<BYTE> bytes, std::vector<Descriptor> descriptors)
    : bytes_(std::move(bytes)),
      results_(bytes_.size() >= sizeof(DWORD) ? std::span<const BYTE>(bytes_).subspan(sizeof(DWORD))
                                              : std::span<const BYTE>(),
               std::move(descriptors)),
      status_(ERROR_INVALID_DATA) {
    if (bytes_.size() >= sizeof(DWORD))
        status_ = MessageReader(bytes_, {}).Number();
}

}  // namespace platform::service
