#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "modules/loaded_objects.h"
#include "modules/module_search.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct ModuleReferences {
    void* loaderHandle;  // the dynamic loader's reference, released when the count ends
    int count = 1;
    bool pinned = false;
    bool attached = false;  // its entry point ran for attach, so it runs for detach too
};

struct Loader {
    // Serialises loading and freeing; entry points run under it, as under the system's
    // loader lock.
    std::recursive_mutex mutex;
    std::map<HMODULE, ModuleReferences> references;
    bool keepsMapped = false;  // see platform::modules::KeepModulesMapped
    std::atomic<uint64_t> releases = 0;
};

// Never destroyed: threads that outlive main may still load and free modules.
Loader& TheLoader() {
    static Loader* loader = new Loader;
    return *loader;
}

BOOL CallEntryPoint(HMODULE module, DWORD reason) {
    void* entry = ModuleSymbol(module, kDllEntryPointSymbol);
    if (entry == nullptr)
        return TRUE;
    return reinterpret_cast<DllEntryPointFunction>(entry)(module, reason, nullptr);
}

HMODULE ModuleOfLoaderHandle(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return nullptr;
    return ModuleContaining(map->l_ld);
}

void* OpenLoaderHandle(const fs::path& file) {
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        OutputDebugStringW((u"LoadLibrary: " + WindowsPath(file) + u": " +
                            Utf8ToUtf16(reason != nullptr ? reason : "not loadable") + u"\n")
                               .c_str());
    }
    return handle;
}

// Records a module mapped for the first time and runs its attach; a refusal unmaps it again.
HMODULE AttachModule(Loader& loader, HMODULE module, void* handle) {
    loader.references[module] = ModuleReferences{.loaderHandle = handle, .attached = true};
    if (CallEntryPoint(module, DLL_PROCESS_ATTACH))
        return module;
    CallEntryPoint(module, DLL_PROCESS_DETACH);
    loader.references.erase(module);
    dlclose(handle);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
}

HMODULE LoadModuleFile(const fs::path& file) {
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    void* handle = OpenLoaderHandle(file);
    const HMODULE module = handle != nullptr ? ModuleOfLoaderHandle(handle) : nullptr;
    if (module == nullptr) {
        if (handle != nullptr)
            dlclose(handle);
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    const auto known = loader.references.find(module);
    if (known == loader.references.end())
        return AttachModule(loader, module, handle);
    dlclose(handle);
    ++known->second.count;
    return module;
}

// A reference to a module that is mapped already (GetModuleHandleExW).
void AddReference(HMODULE module, bool pin) {
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    auto known = loader.references.find(module);
    if (known != loader.references.end()) {
        ++known->second.count;
    } else {
        const std::optional<fs::path> file = ModuleFile(module);
        void* handle = module == ProgramModule() ? dlopen(nullptr, RTLD_LAZY)
                                                 : dlopen(file->c_str(), RTLD_LAZY | RTLD_NOLOAD);
        known = loader.references.emplace(module, ModuleReferences{.loaderHandle = handle}).first;
    }
    known->second.pinned = known->second.pinned || pin;
}

// The file to load for a module name; a bare name of a mapped module is that module's file.
std::optional<fs::path> FileToLoad(std::u16string_view name) {
    if (!NamesDirectory(name)) {
        if (const HMODULE mapped = FindMappedModule(name); mapped != nullptr)
            return ModuleFile(mapped);
    }
    return FindModuleFile(name);
}

HMODULE ModuleByName(LPCWSTR name) {
    return name == nullptr ? ProgramModule() : FindMappedModule(WideView(name));
}

}  // namespace

uint64_t ModuleReleases() {
    return TheLoader().releases;
}

namespace modules {

void KeepModulesMapped() {
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    loader.keepsMapped = true;
}

}  // namespace modules
}  // namespace platform

using namespace platform;

HMODULE LoadLibraryW(LPCWSTR fileName) try {
    if (fileName == nullptr || *fileName == 0)
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    const std::optional<fs::path> file = FileToLoad(WideView(fileName));
    if (!file)
        return Fail(ERROR_MOD_NOT_FOUND, nullptr);
    return LoadModuleFile(*file);
}
EXPORT_GUARD(nullptr)

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) try {
    if (file != nullptr || flags != 0)
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    return LoadLibraryW(fileName);
}
EXPORT_GUARD(nullptr)

BOOL FreeLibrary(HMODULE module) try {
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    const auto known = loader.references.find(module);
    if (known == loader.references.end())
        return Fail(ERROR_INVALID_HANDLE);
    if (known->second.pinned || --known->second.count > 0)
        return TRUE;
    const ModuleReferences released = known->second;
    loader.references.erase(known);
    if (released.attached)
        CallEntryPoint(module, DLL_PROCESS_DETACH);
    if (released.loaderHandle != nullptr && !loader.keepsMapped)
        dlclose(released.loaderHandle);
    ++loader.releases;
    return TRUE;
}
EXPORT_GUARD(FALSE)

HMODULE GetModuleHandleW(LPCWSTR moduleName) try {
    const HMODULE module = ModuleByName(moduleName);
    if (module == nullptr)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return module;
}
EXPORT_GUARD(nullptr)

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module) try {
    constexpr DWORD kKnownFlags = GET_MODULE_HANDLE_EX_FLAG_PIN |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                                  GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
    const bool pin = (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0;
    const bool keepCount = (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) != 0;
    if (module != nullptr)
        *module = nullptr;
    if (module == nullptr || (flags & ~kKnownFlags) != 0 || (pin && keepCount))
        return Fail(ERROR_INVALID_PARAMETER);
    const HMODULE found = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
                              ? ModuleContaining(moduleName)
                              : ModuleByName(moduleName);
    if (found == nullptr)
        return Fail(ERROR_MOD_NOT_FOUND);
    if (!keepCount)
        AddReference(found, pin);
    *module = found;
    return TRUE;
}
EXPORT_GUARD(FALSE)

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) try {
    if (module == nullptr)
        module = ProgramModule();
    if (!ModuleFile(module))
        return Fail(ERROR_MOD_NOT_FOUND, nullptr);
    const bool byOrdinal = reinterpret_cast<ULONG_PTR>(procName) >> 16 == 0;
    void* symbol = byOrdinal ? nullptr : ModuleSymbol(module, procName);
    if (symbol == nullptr)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}
EXPORT_GUARD(nullptr)
