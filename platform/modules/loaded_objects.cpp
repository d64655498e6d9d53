#include "modules/loaded_objects.h"

#include <dlfcn.h>
#include <link.h>

#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "modules/module_search.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct MappedObject {
    HMODULE module;
    fs::path file;
};

HMODULE MappedBase(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        if (segment.p_type == PT_LOAD) {
            return reinterpret_cast<HMODULE>(info.dlpi_addr + segment.p_vaddr - segment.p_offset);
        }
    }
    return nullptr;
}

fs::path ProgramFile() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

// Every mapped object; the program comes first.
std::vector<MappedObject> MappedObjects() {
    std::vector<MappedObject> objects;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* list) {
            auto& found = *static_cast<std::vector<MappedObject>*>(list);
            const bool isProgram = found.empty();
            if (isProgram || (info->dlpi_name != nullptr && *info->dlpi_name != 0)) {
                found.push_back({MappedBase(*info), isProgram ? fs::path() : info->dlpi_name});
            }
            return 0;
        },
        &objects);
    if (!objects.empty())
        objects.front().file = ProgramFile();
    return objects;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// A handle of the dynamic loader for a mapped shared object, without loading anything.
void* OpenMapped(HMODULE module) {
    if (module == ProgramModule())
        return dlopen(nullptr, RTLD_LAZY);
    Dl_info info{};
    if (dladdr(module, &info) == 0 || info.dli_fbase != module)
        return nullptr;
    return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
}

}  // namespace

HMODULE ProgramModule() {
    static const HMODULE program = MappedObjects().front().module;
    return program;
}

std::vector<HMODULE> ProcessModules() {
    std::vector<HMODULE> modules;
    for (const MappedObject& object : MappedObjects())
        modules.push_back(object.module);
    return modules;
}

HMODULE ModuleContaining(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0)
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

std::optional<fs::path> ModuleFile(HMODULE module) {
    if (module == ProgramModule())
        return ProgramFile();
    Dl_info info{};
    if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fbase != module) {
        return std::nullopt;
    }
    return fs::absolute(info.dli_fname);
}

HMODULE FindMappedModule(std::u16string_view name) {
    const std::u16string file = SharedObjectName(name);
    const std::optional<fs::path> path = NamesDirectory(name) ? HostPath(file) : std::nullopt;
    for (const MappedObject& object : MappedObjects()) {
        const bool matches = path ? SameFile(object.file, *path)
                                  : _wcsicmp(Utf8ToUtf16(object.file.filename().string()).c_str(),
                                             file.c_str()) == 0;
        if (matches)
            return object.module;
    }
    return nullptr;
}

void* ModuleSymbol(HMODULE module, const char* name) {
    void* handle = OpenMapped(module);
    if (handle == nullptr)
        return nullptr;
    void* symbol = dlsym(handle, name);
    dlclose(handle);
    return symbol != nullptr && ModuleContaining(symbol) == module ? symbol : nullptr;
}

}  // namespace platform
