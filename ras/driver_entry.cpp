// The library's exports to the engine: the hook table and what the driver needs of it.
#include <platform_extensions.h>
#include <windows.h>

#include "hook_table.h"

namespace {

constexpr ULONG kLowestEngineVersion = DDI_DRIVER_VERSION_NT4;
constexpr ULONG kDriverVersion = DDI_DRIVER_VERSION_NT4;
constexpr DWORD kUserModeDriver = 1;

}  // namespace

DLLEXPORT BOOL APIENTRY DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* data) try {
    if (engineVersion < kLowestEngineVersion || size < sizeof(DRVENABLEDATA) || data == nullptr)
        return platform::Fail(ERROR_BAD_DRIVER_LEVEL);
    const std::span<const DRVFN> hooks = DriverHookTable();
    data->iDriverVersion = kDriverVersion;
    data->c = static_cast<ULONG>(hooks.size());
    data->pdrvfn = const_cast<DRVFN*>(hooks.data());
    return TRUE;
}
EXPORT_GUARD(FALSE)

DLLEXPORT BOOL APIENTRY DrvQueryDriverInfo(DWORD query, PVOID buffer, DWORD size,
                                           PDWORD needed) try {
    if (query != DRVQUERY_USERMODE || needed == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    *needed = sizeof(DWORD);
    if (buffer == nullptr || size < sizeof(DWORD))
        return platform::Fail(ERROR_INSUFFICIENT_BUFFER);
    *static_cast<DWORD*>(buffer) = kUserModeDriver;
    return TRUE;
}
EXPORT_GUARD(FALSE)

DLLEXPORT VOID APIENTRY DrvDisableDriver() {}
