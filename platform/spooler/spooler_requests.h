// The spooler's requests to its engine: the spooler functions send them with what they were
// given, the engine serves them (next to each function, in the *_api.cpp files), in this
// process or in the spooler service.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "service/requests.h"
#include "service/socket_frames.h"
#include "spooler/info_buffer.h"

namespace platform::spooler {

enum SpoolerRequest : uint32_t {
    kOpenPrinter = 0x200,
    kClosePrinter,
    kAddPrinter,
    kDeletePrinter,
    kGetPrinter,
    kAddPrinterDriver,
    kGetPrinterDriver,
    kGetPrinterData,
    kSetPrinterData,
    kDeletePrinterData,
    kStartDocPrinter,
    kStartPagePrinter,
    kEndPagePrinter,
    kWritePrinter,
    kEndDocPrinter,
    kAbortPrinter,
    kAddJob,
    kOpenAddedJobFile,
    kScheduleJob,
    kGetJob,
    kSetJob,
    kEnumJobs,
    kEnumForms,
    kGetForm,
    kChangeForm,
    kDeleteForm,
    kWaitForSpoolerIdle,
    kAddMonitor,
    kSetPort,
    kXcvData,
};

using service::Message;
using service::MessageReader;
using service::MessageWriter;
using service::OptionalText;
using service::Session;

// The room a caller declares for an answer, as the engine gives it: at most half of what one
// reply may carry, so a declared size never makes the engine take more memory than it can send.
inline DWORD ServedRoom(DWORD declared) {
    return static_cast<DWORD>(std::min<size_t>(declared, service::kMaxMessageBytes / 2));
}

// A caller's buffer for a block of records: its address in the caller's process and size.
struct InfoTarget {
    uint64_t address;
    DWORD size;
};

inline InfoTarget ReadTarget(MessageReader& in) {
    const uint64_t address = in.Number64();
    return {address, in.Number()};
}

// The engine's side of a block: runs `fill` once to measure and, when the caller's buffer holds
// it all, once more to write it; the size needed, then the block, go to `out`.
template <typename Fill>
BOOL PackInfo(MessageWriter& out, InfoTarget target, Fill fill) {
    InfoBuffer measure(nullptr, 0);
    fill(measure);
    out.Put(measure.Used());
    if (target.size < measure.Used() || (target.address == 0 && measure.Used() > 0))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::vector<BYTE> block(measure.Used());
    InfoBuffer write(block.data(), target.address);
    fill(write);
    out.Put(block);
    return TRUE;
}

// Makes a request of the engine; when it succeeds, `take` reads the results. FALSE with the
// request's status as the last error otherwise.
template <typename Take>
BOOL Request(uint32_t request, MessageWriter arguments, const Take& take) {
    try {
        service::Reply reply = service::Call(request, std::move(arguments));
        if (!reply.Succeeded())
            return Fail(reply.Status());
        return take(reply.Results());
    } catch (const service::BadMessage&) {
        return Fail(ERROR_INVALID_DATA);
    } catch (const std::bad_alloc&) {
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

BOOL Request(uint32_t request, MessageWriter arguments);

// A request whose reply is a block for the caller's buffer of `size` bytes: the arguments are
// followed by the buffer's target, the block is copied there and the size it needs given, also
// when the buffer is too small; on success `rest` reads what follows the block. A block larger
// than the buffer is a malformed reply (ERROR_INVALID_DATA).
BOOL RequestInfo(uint32_t request, MessageWriter arguments, BYTE* buffer, DWORD size,
                 LPDWORD needed, const std::function<void(MessageReader&)>& rest = {});

}  // namespace platform::spooler
