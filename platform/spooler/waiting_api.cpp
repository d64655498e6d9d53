// WaitForSpoolerIdle: the wait runs in the engine, whose work it waits for.
#include <platform_extensions.h>
#include <windows.h>

#include "spooler/despooler.h"
#include "spooler/driver_events.h"
#include "spooler/engine_activity.h"
#include "spooler/spooler_requests.h"

namespace platform::spooler {
namespace {

BOOL ServeWaitForSpoolerIdle(Session&, MessageReader& in, MessageWriter& out) {
    const std::u16string printerName = in.Text();
    const DWORD timeoutMs = in.Number();
    // Looking at the queue may start its despooler, so the thread is asked about afterwards.
    const bool idle = WaitForEngine(
        [&] {
            return LookAtQueue(printerName) && !IsDespooling(printerName) &&
                   !EventsPendingFor(printerName);
        },
        timeoutMs);
    out.Put(static_cast<DWORD>(idle));
    return TRUE;
}

const bool registered = service::RegisterRequests({
    {kWaitForSpoolerIdle, ServeWaitForSpoolerIdle},
});

}  // namespace

bool WaitForSpoolerIdle(const std::u16string& printerName, DWORD timeoutMs) {
    bool idle = false;
    Request(kWaitForSpoolerIdle, Message(printerName, timeoutMs), [&](MessageReader& results) {
        idle = results.Number() != 0;
        return TRUE;
    });
    return idle;
}

}  // namespace platform::spooler
