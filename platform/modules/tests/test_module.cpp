// A module for the loader's tests: its entry point reports every call as debug output.
#include <string>

#include <platform_extensions.h>
#include <windows.h>

namespace {

HINSTANCE attachedAs = nullptr;

void Report(std::u16string event) {
    OutputDebugStringW((event + u" " + TEST_MODULE_NAME).c_str());
}

// Keeps the module loaded for good, as a driver does that loads itself once more by its path.
void LoadItselfAgain(HINSTANCE module) {
    WCHAR path[MAX_PATH];
    if (GetModuleFileNameW(module, path, MAX_PATH) != 0)
        LoadLibraryW(path);
}

BOOL WINAPI TestModuleMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) {
        Report(u"detach");
        return TRUE;
    }
    Report(u"attach");
    attachedAs = module;
    if (TEST_MODULE_LOADS_ITSELF)
        LoadItselfAgain(module);
    return TEST_MODULE_ATTACH_RESULT;
}

}  // namespace

DLL_ENTRY_POINT(TestModuleMain)

DLLEXPORT HINSTANCE TestModuleAttachedAs() {
    return attachedAs;
}
