#include "spooler/spooler_requests.h"

#include <algorithm>

#include <platform_extensions.h>

namespace platform::spooler {

BOOL Request(uint32_t request, MessageWriter arguments) {
    return Request(request, std::move(arguments), [](MessageReader&) { return TRUE; });
}

BOOL RequestInfo(uint32_t request, MessageWriter arguments, BYTE* buffer, DWORD size,
                 LPDWORD needed, const std::function<void(MessageReader&)>& rest) {
    try {
        arguments.Put64(reinterpret_cast<uintptr_t>(buffer)).Put(size);
        service::Reply reply = service::Call(request, std::move(arguments));
        MessageReader& results = reply.Results();
        if (reply.Status() == ERROR_SUCCESS || reply.Status() == ERROR_INSUFFICIENT_BUFFER) {
            const DWORD wanted = results.Number();
            if (needed != nullptr)
                *needed = wanted;
        }
        if (!reply.Succeeded())
            return Fail(reply.Status());
        const std::span<const BYTE> block = results.Block();
        if (block.size() > size)
            return Fail(ERROR_INVALID_DATA);
        std::copy(block.begin(), block.end(), buffer);
        if (rest)
            rest(results);
        return TRUE;
    } catch (const service::BadMessage&) {
        return Fail(ERROR_INVALID_DATA);
    } catch (const std::bad_alloc&) {
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

}  // namespace platform::spooler
