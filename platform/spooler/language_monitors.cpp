#include "spooler/language_monitors.h"

#include <map>
#include <memory>
#include <mutex>

#include <platform_extensions.h>
#include <windows.h>

#include "registry/registry_values.h"
#include "spooler/folded_less.h"
#include "spooler/printer_store.h"

namespace platform::spooler {
namespace {

constexpr char16_t kMonitorsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\";

using InitializeFunction = LPMONITOREX(WINAPI*)(LPWSTR registryPath);

// The monitors loaded by this process; never unloaded.
struct LoadedMonitors {
    std::mutex mutex;
    std::map<std::u16string, std::unique_ptr<LanguageMonitor>, FoldedLess> byName;
};

LoadedMonitors& Loaded() {
    static auto* loaded = new LoadedMonitors;
    return *loaded;
}

bool IsLanguageMonitorTable(const MONITOREX* table) {
    if (table == nullptr || table->dwMonitorSize < sizeof(MONITOR))
        return false;
    const MONITOR& m = table->Monitor;
    return m.pfnOpenPortEx && m.pfnStartDocPort && m.pfnWritePort && m.pfnEndDocPort &&
           m.pfnClosePort;
}

// Loads the module from the driver directory and initialises it with its registry key; the
// monitor, or null with the last error.
std::unique_ptr<LanguageMonitor> Initialize(const std::u16string& name,
                                            const std::u16string& moduleFile) {
    const HMODULE module = LoadLibraryW((DriverDirectory() + u"\\" + moduleFile).c_str());
    if (module == nullptr)
        return nullptr;
    const auto initialize =
        reinterpret_cast<InitializeFunction>(GetProcAddress(module, "InitializePrintMonitor"));
    if (initialize == nullptr) {
        FreeLibrary(module);
        return Fail(ERROR_INVALID_PRINT_MONITOR, nullptr);
    }
    std::u16string registryPath = kMonitorsKey + name;
    const LPMONITOREX table = initialize(registryPath.data());
    if (!IsLanguageMonitorTable(table)) {
        const DWORD error = table == nullptr ? GetLastError() : ERROR_INVALID_PRINT_MONITOR;
        FreeLibrary(module);
        return Fail(error != ERROR_SUCCESS ? error : ERROR_INVALID_PRINT_MONITOR, nullptr);
    }
    return std::make_unique<LanguageMonitor>(LanguageMonitor{name, table->Monitor});
}

// Under the lock: the monitor loaded now, or null with the last error.
const LanguageMonitor* Keep(std::unique_ptr<LanguageMonitor> monitor) {
    if (!monitor)
        return nullptr;
    auto& slot = Loaded().byName[monitor->name];
    slot = std::move(monitor);
    return slot.get();
}

bool IsMonitorName(const std::u16string& name) {
    return !name.empty() && name.size() <= MAX_PATH && name.find(u'\\') == std::u16string::npos;
}

}  // namespace

DWORD InstallLanguageMonitor(const std::u16string& name, const std::u16string& moduleFile) {
    if (!IsMonitorName(name))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(Loaded().mutex);
    if (const RegKey existing = RegKey::Open(HKEY_LOCAL_MACHINE, kMonitorsKey + name);
        existing && ReadRegString(existing.get(), u"Driver"))
        return ERROR_PRINT_MONITOR_ALREADY_INSTALLED;
    const LanguageMonitor* monitor = Keep(Initialize(name, moduleFile));
    const DWORD status = monitor != nullptr ? ERROR_SUCCESS : GetLastError();
    const RegKey key = RegKey::Create(HKEY_LOCAL_MACHINE, kMonitorsKey + name);
    if (status != ERROR_SUCCESS || !key) {
        Loaded().byName.erase(name);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kMonitorsKey + name).c_str());
        return status != ERROR_SUCCESS ? status : static_cast<DWORD>(ERROR_CANTWRITE);
    }
    return static_cast<DWORD>(WriteRegString(key.get(), u"Driver", moduleFile));
}

const LanguageMonitor* LoadLanguageMonitor(const std::u16string& name) {
    std::lock_guard lock(Loaded().mutex);
    if (const auto loaded = Loaded().byName.find(name); loaded != Loaded().byName.end())
        return loaded->second.get();
    const RegKey key = RegKey::Open(HKEY_LOCAL_MACHINE, kMonitorsKey + name);
    const auto moduleFile = key ? ReadRegString(key.get(), u"Driver") : std::nullopt;
    if (!moduleFile)
        return Fail(ERROR_UNKNOWN_PRINT_MONITOR, nullptr);
    return Keep(Initialize(name, *moduleFile));
}

}  // namespace platform::spooler
