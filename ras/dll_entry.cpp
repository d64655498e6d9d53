// The library's entry point: it keeps its own module handle.
#include <platform_extensions.h>
#include <windows.h>

namespace {

HMODULE ownModule = nullptr;

}  // namespace

DLLEXPORT BOOL WINAPI DllEntryPoint(HINSTANCE module, DWORD reason, LPVOID) try {
    if (reason == DLL_PROCESS_ATTACH) {
        ownModule = module;
    }
    return TRUE;
}
EXPORT_GUARD(FALSE)

DLL_ENTRY_POINT(DllEntryPoint)
