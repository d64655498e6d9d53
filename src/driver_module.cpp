#include "driver_module.h"

#include <platform_extensions.h>

namespace {

HMODULE driverModule = nullptr;
WCHAR driverModulePath[MAX_PATH] = {};
CRITICAL_SECTION upgradeLock;

// Keeps the module and its path and takes one more reference that is never released, so the
// library stays loaded for as long as the process runs.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        driverModule = module;
        GetModuleFileNameW(module, driverModulePath, MAX_PATH);
        LoadLibraryW(driverModulePath);
        InitializeCriticalSection(&upgradeLock);
    } else if (reason == DLL_PROCESS_DETACH) {
        DeleteCriticalSection(&upgradeLock);
    }
    return TRUE;
}

}  // namespace

DLL_ENTRY_POINT(DllMain)

HMODULE DriverModule() {
    return driverModule;
}

const WCHAR* DriverModulePath() {
    return driverModulePath;
}

CRITICAL_SECTION& UpgradeLock() {
    return upgradeLock;
}
