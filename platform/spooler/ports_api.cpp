// Ports: their state (SetPort level 3), which holds the queues of the printers on a port while
// it is offline, and their monitors' configuration channels (XcvData).
#include <mutex>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "spooler/despooler.h"
#include "spooler/engine_activity.h"
#include "spooler/printer_access.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_store.h"
#include "spooler/spooler_requests.h"

using namespace platform;
using namespace platform::spooler;

namespace {

// PORT_STATUS_OFFLINE marks every printer on the port offline; any other state brings them
// back, and their queues go on.
BOOL ServeSetPort(Session& session, MessageReader& in, MessageWriter&) {
    const std::u16string portName = in.Text();
    const DWORD portStatus = in.Number();
    if (!AdministersServer(session.Who()))
        return Fail(ERROR_ACCESS_DENIED);
    const bool offline = portStatus == PORT_STATUS_OFFLINE;
    static std::mutex changing;  // one status change at a time in this engine
    std::lock_guard lock(changing);
    bool known = false;
    for (const std::u16string& name : PrinterNames()) {
        const auto printer = LoadPrinter(name);
        if (!printer || _wcsicmp(printer->portName.c_str(), portName.c_str()) != 0)
            continue;
        known = true;
        const DWORD status =
            ChangePrinterStatus(printer->name, offline ? PRINTER_STATUS_OFFLINE : 0,
                                offline ? 0 : PRINTER_STATUS_OFFLINE);
        if (status != ERROR_SUCCESS)
            return Fail(status);
        if (!offline)
            LookAtQueue(printer->name);
    }
    NoteEngineChange();
    return known ? TRUE : Fail(ERROR_UNKNOWN_PORT);
}

BOOL ServeXcvData(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const std::u16string dataName = in.Text();
    const std::span<const BYTE> input = in.Block();
    const DWORD outputSize = ServedRoom(in.Number());
    const auto open = FindOpenPrinter(session, handle);
    if (!open)
        return FALSE;
    if (!open->xcv)
        return Fail(ERROR_INVALID_HANDLE);
    std::vector<BYTE> output(outputSize);
    DWORD needed = 0;
    const DWORD status = open->xcv->Data(dataName, {input.begin(), input.end()}, output, needed);
    out.Put(status).Put(needed).Put(output);
    return TRUE;
}

const bool registered = service::RegisterRequests({
    {kSetPort, ServeSetPort},
    {kXcvData, ServeXcvData},
});

}  // namespace

BOOL SetPortW(LPWSTR serverName, LPWSTR portName, DWORD level, LPBYTE portInfo) try {
    if (serverName != nullptr && *serverName != 0)
        return Fail(ERROR_INVALID_NAME);
    if (level != 3)
        return Fail(ERROR_INVALID_LEVEL);
    const auto* info = reinterpret_cast<const PORT_INFO_3W*>(portInfo);
    if (portName == nullptr || *portName == 0 || info == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    return Request(kSetPort, Message(WideView(portName), info->dwStatus));
}
EXPORT_GUARD(FALSE)

BOOL XcvDataW(HANDLE xcv, PCWSTR dataName, PBYTE input, DWORD inputSize, PBYTE output,
              DWORD outputSize, PDWORD outputNeeded, PDWORD status) try {
    if (dataName == nullptr || outputNeeded == nullptr || status == nullptr ||
        (input == nullptr && inputSize != 0) || (output == nullptr && outputSize != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    return Request(
        kXcvData,
        Message(xcv, WideView(dataName), std::span<const BYTE>(input, inputSize), outputSize),
        [&](MessageReader& results) {
            *status = results.Number();
            *outputNeeded = results.Number();
            const std::span<const BYTE> answer = results.Block();
            if (answer.size() > outputSize)
                return Fail(ERROR_INVALID_DATA);
            std::copy(answer.begin(), answer.end(), output);
            return TRUE;
        });
}
EXPORT_GUARD(FALSE)
