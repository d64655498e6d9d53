// The shared objects of the process as modules. A module handle is the address at which the
// object is mapped (its ELF header), as on the system where it is the image base.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <windows.h>

namespace platform {

HMODULE ProgramModule();
// Every module of the process, the program first.
std::vector<HMODULE> ProcessModules();
// The module that holds `address`; null when none does.
HMODULE ModuleContaining(const void* address);
// The file of a module; nothing when `module` is not a module of the process.
std::optional<std::filesystem::path> ModuleFile(HMODULE module);
// A mapped module by file name ("x.dll" matches "x.so", ignoring case) or by Windows path.
HMODULE FindMappedModule(std::u16string_view name);
// A symbol that the module itself defines; null when it lacks one.
void* ModuleSymbol(HMODULE module, const char* name);
// How often FreeLibrary has let a module go: what was learnt of the module at an address holds
// while this stays the same.
uint64_t ModuleReleases();

}  // namespace platform
