#include <optional>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "spooler/port_monitors.h"
#include "spooler/printer_handles.h"
#include "spooler/printer_ports.h"
#include "spooler/printer_store.h"
#include "spooler/spooler_requests.h"

using namespace platform;
using namespace platform::spooler;

namespace {

// The printer-data key of a printer handle, or the error that stops the call. Reading needs
// a handle that may use the printer, writing one that administers it.
DWORD OpenDataKey(Session& session, HANDLE handle, bool forWriting, RegKey& key) {
    const DWORD rights =
        forWriting ? PRINTER_ACCESS_ADMINISTER : PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER;
    const auto open = FindPrinterWith(session, handle, rights);
    if (!open)
        return GetLastError();
    key = OpenPrinterDataKey(open->printerName, forWriting);
    if (key)
        return ERROR_SUCCESS;
    return GetLastError() == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_PRINTER_NAME : GetLastError();
}

// The language monitor's answer (control id 0) on the printer's open port, as binary data;
// nothing when the printer has no language monitor or it does not answer.
std::optional<BOOL> MonitorAnswer(const std::u16string& printerName, const std::u16string& name,
                                  DWORD room, MessageWriter& out) {
    const std::shared_ptr<MonitorPort> port = LanguageMonitorPort(printerName);
    if (!port)
        return std::nullopt;
    std::vector<BYTE> data(ServedRoom(room));
    DWORD returned = 0;
    if (!port->GetPrinterData(name, data.data(), static_cast<DWORD>(data.size()), returned))
        return std::nullopt;
    const bool fits = returned <= data.size();
    data.resize(fits ? returned : 0);
    out.Put(DWORD{REG_BINARY}).Put(returned).Put(data);
    return fits ? TRUE : Fail(ERROR_MORE_DATA);
}

// The value, at most as many bytes as the caller has room for; its type and whole size either
// way. A value that grew between the two reads is too large: its bytes are not sent. A read
// that is not a language monitor's own asks the printer's monitor first.
BOOL ServeGetPrinterData(Session& session, MessageReader& in, MessageWriter& out) {
    const HANDLE handle = in.Handle();
    const std::u16string name = in.Text();
    const DWORD room = in.Number();
    const bool monitorsOwnRead = in.Number() != 0;
    RegKey key;
    if (const DWORD status = OpenDataKey(session, handle, false, key); status != ERROR_SUCCESS)
        return Fail(status);
    if (!monitorsOwnRead) {
        const auto open = FindOpenPrinter(session, handle);
        if (const auto answer =
                open ? MonitorAnswer(open->printerName, name, room, out) : std::nullopt)
            return *answer;
    }
    DWORD type = REG_NONE;
    DWORD length = 0;
    LSTATUS status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &length);
    std::vector<BYTE> data(status == ERROR_SUCCESS ? std::min(room, length) : 0);
    if (status == ERROR_SUCCESS && length <= room) {
        status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, data.data(), &length);
        data.resize(status == ERROR_SUCCESS ? length : 0);
    } else if (status == ERROR_SUCCESS) {
        status = ERROR_MORE_DATA;
    }
    out.Put(type).Put(length).Put(data);
    return Result(static_cast<DWORD>(status));
}

BOOL ServeSetPrinterData(Session& session, MessageReader& in, MessageWriter&) {
    const HANDLE handle = in.Handle();
    const std::u16string name = in.Text();
    const DWORD type = in.Number();
    const std::span<const BYTE> data = in.Block();
    RegKey key;
    if (const DWORD status = OpenDataKey(session, handle, true, key); status != ERROR_SUCCESS)
        return Fail(status);
    return Result(static_cast<DWORD>(RegSetValueExW(key.get(), name.c_str(), 0, type, data.data(),
                                                    static_cast<DWORD>(data.size()))));
}

BOOL ServeDeletePrinterData(Session& session, MessageReader& in, MessageWriter&) {
    const HANDLE handle = in.Handle();
    const std::u16string name = in.Text();
    RegKey key;
    if (const DWORD status = OpenDataKey(session, handle, true, key); status != ERROR_SUCCESS)
        return Fail(status);
    return Result(static_cast<DWORD>(RegDeleteValueW(key.get(), name.c_str())));
}

const bool registered = service::RegisterRequests({
    {kGetPrinterData, ServeGetPrinterData},
    {kSetPrinterData, ServeSetPrinterData},
    {kDeletePrinterData, ServeDeletePrinterData},
});

// The status of a request whose answer is its status, as these functions give it.
DWORD StatusOf(uint32_t request, MessageWriter arguments) {
    return Request(request, std::move(arguments)) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

DWORD GetPrinterDataW(HANDLE handle, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                      LPDWORD needed) try {
    const DWORD room = data != nullptr ? size : 0;
    try {
        const DWORD monitorsOwnRead = OnLanguageMonitorThread() ? 1 : 0;
        service::Reply reply = service::Call(
            kGetPrinterData, Message(handle, WideView(valueName), room, monitorsOwnRead));
        const DWORD status = reply.Status();
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
            return status;
        const DWORD valueType = reply.Results().Number();
        const DWORD length = reply.Results().Number();
        const std::span<const BYTE> bytes = reply.Results().Block();
        if (bytes.size() > room)
            return ERROR_INVALID_DATA;
        if (type != nullptr)
            *type = valueType;
        if (needed != nullptr)
            *needed = length;
        if (status == ERROR_SUCCESS)
            std::copy(bytes.begin(), bytes.end(), data);
        return status;
    } catch (const service::BadMessage&) {
        return ERROR_INVALID_DATA;
    }
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

DWORD SetPrinterDataW(HANDLE handle, LPWSTR valueName, DWORD type, LPBYTE data, DWORD size) try {
    if (valueName == nullptr || (data == nullptr && size != 0))
        return ERROR_INVALID_PARAMETER;
    return StatusOf(kSetPrinterData,
                    Message(handle, WideView(valueName), type, std::span<const BYTE>(data, size)));
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)

DWORD DeletePrinterDataW(HANDLE handle, LPWSTR valueName) try {
    return StatusOf(kDeletePrinterData, Message(handle, WideView(valueName)));
}
EXPORT_GUARD(ERROR_NOT_ENOUGH_MEMORY)
