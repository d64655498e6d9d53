#include <algorithm>

#include <platform_extensions.h>
#include <psapi.h>
#include <windows.h>

#include "modules/loaded_objects.h"

BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, LPDWORD needed) try {
    if (process != GetCurrentProcess() || needed == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const std::vector<HMODULE> all = platform::ProcessModules();
    *needed = static_cast<DWORD>(all.size() * sizeof(HMODULE));
    const size_t fitting = std::min<size_t>(all.size(), bytes / sizeof(HMODULE));
    if (modules != nullptr)
        std::copy_n(all.begin(), fitting, modules);
    return TRUE;
}
EXPORT_GUARD(FALSE)
