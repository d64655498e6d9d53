#include "registry_timeouts.h"

#include "monitor_state.h"

namespace monitor {
namespace {

constexpr ULONGLONG kDefaultTimeout = 2000;

// Reads at most 8 bytes of the value (a 4-byte DWORD fills the low half); a value that cannot
// be read becomes 2000 and is written back as 8 bytes of REG_BINARY.
LSTATUS ReadTimeoutValue(HKEY key, LPCWSTR name, std::atomic<ULONGLONG>& value) {
    ULONGLONG read = 0;
    DWORD size = sizeof(read);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&read), &size) ==
        ERROR_SUCCESS) {
        value = read;
        return ERROR_SUCCESS;
    }
    value = kDefaultTimeout;
    const ULONGLONG written = kDefaultTimeout;
    return RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&written),
                          sizeof(written));
}

}  // namespace

LSTATUS ReadRegistryTimeouts(LPCWSTR path) {
    HKEY key = nullptr;
    const LSTATUS opened =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key, nullptr);
    if (opened != ERROR_SUCCESS)
        return opened;
    Timeouts& timeouts = MonitorTimeouts();
    LSTATUS status = ReadTimeoutValue(key, u"EOJTimeout", timeouts.endOfJob);
    if (status == ERROR_SUCCESS)
        status = ReadTimeoutValue(key, u"ErrorWaitTime", timeouts.errorWait);
    if (status == ERROR_SUCCESS)
        status = ReadTimeoutValue(key, u"IdleWaitTime", timeouts.idleWait);
    RegCloseKey(key);
    return status;
}

}  // namespace monitor
