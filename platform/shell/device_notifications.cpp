#include "shell/device_notifications.h"

#include <dbt.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <platform_extensions.h>

#include "base/handle_table.h"

namespace platform::shell {
namespace {

struct Registration {
    HANDLE handle;
    HWND window;
    GUID interfaceClass;
    bool allClasses;
};

std::mutex& RegistrationLock() {
    static std::mutex lock;
    return lock;
}

// In the order of registration, which is the order windows are told in.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> registrations;
    return registrations;
}

constexpr size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);

// The record as the system lays it out: the header, the class, the name and its terminator.
std::vector<std::byte> BroadcastRecord(const GUID& interfaceClass, std::u16string_view name) {
    const size_t size = kNameOffset + (name.size() + 1) * sizeof(WCHAR);
    std::vector<std::byte> record(std::max(size, sizeof(DEV_BROADCAST_DEVICEINTERFACE_W)));
    DEV_BROADCAST_DEVICEINTERFACE_W header{};
    header.dbcc_size = static_cast<DWORD>(size);
    header.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    header.dbcc_classguid = interfaceClass;
    std::memcpy(record.data(), &header, kNameOffset);
    std::memcpy(record.data() + kNameOffset, name.data(), name.size() * sizeof(WCHAR));
    return record;
}

std::vector<HWND> RecipientsOf(const GUID& interfaceClass) {
    std::vector<HWND> recipients;
    std::lock_guard lock(RegistrationLock());
    for (const Registration& registration : Registrations()) {
        if (registration.allClasses || registration.interfaceClass == interfaceClass)
            recipients.push_back(registration.window);
    }
    return recipients;
}

}  // namespace

std::u16string UsbDeviceInterfaceName(WORD vendorId, WORD productId, std::u16string_view serial,
                                      const GUID& interfaceClass) {
    char ids[64];
    std::snprintf(ids, sizeof ids, "VID_%04X&PID_%04X", vendorId, productId);
    char guid[64];
    std::snprintf(guid, sizeof guid, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  interfaceClass.Data1, interfaceClass.Data2, interfaceClass.Data3,
                  interfaceClass.Data4[0], interfaceClass.Data4[1], interfaceClass.Data4[2],
                  interfaceClass.Data4[3], interfaceClass.Data4[4], interfaceClass.Data4[5],
                  interfaceClass.Data4[6], interfaceClass.Data4[7]);
    return u"\\\\?\\USB#" + Utf8ToUtf16(ids) + u'#' + std::u16string(serial) + u'#' +
           Utf8ToUtf16(guid);
}

void BroadcastDeviceInterfaceEvent(UINT event, const GUID& interfaceClass,
                                   std::u16string_view name) {
    std::vector<std::byte> record = BroadcastRecord(interfaceClass, name);
    for (const HWND window : RecipientsOf(interfaceClass)) {
        if (IsWindow(window))
            SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(record.data()));
    }
}

}  // namespace platform::shell

using platform::shell::Registration;

HDEVNOTIFY RegisterDeviceNotificationW(HANDLE recipient, LPVOID filter, DWORD flags) {
    const auto* header = static_cast<const DEV_BROADCAST_HDR*>(filter);
    if ((flags & ~static_cast<DWORD>(DEVICE_NOTIFY_ALL_INTERFACE_CLASSES)) != 0 || !header ||
        header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
        header->dbch_size < platform::shell::kNameOffset)
        return platform::Fail<HDEVNOTIFY>(ERROR_INVALID_PARAMETER);
    const HWND window = static_cast<HWND>(recipient);
    if (!IsWindow(window))
        return platform::Fail<HDEVNOTIFY>(ERROR_INVALID_WINDOW_HANDLE);
    const auto* deviceInterface = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(filter);
    const Registration registration{platform::NewHandleValue(), window,
                                    deviceInterface->dbcc_classguid,
                                    (flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0};
    std::lock_guard lock(platform::shell::RegistrationLock());
    platform::shell::Registrations().push_back(registration);
    return registration.handle;
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
    std::lock_guard lock(platform::shell::RegistrationLock());
    auto& registrations = platform::shell::Registrations();
    const auto found = std::find_if(registrations.begin(), registrations.end(),
                                    [&](const Registration& r) { return r.handle == handle; });
    if (found == registrations.end())
        return platform::Fail(ERROR_INVALID_HANDLE);
    registrations.erase(found);
    return TRUE;
}
