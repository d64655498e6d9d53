#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "modules/loaded_objects.h"
#include "modules/program_file.h"

namespace {

DWORD CopyFileName(const std::u16string& name, LPWSTR out, DWORD size) {
    if (out == nullptr || size == 0)
        return platform::Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    if (name.size() >= size) {
        name.copy(out, size - 1);
        out[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    name.copy(out, name.size());
    out[name.size()] = 0;
    return static_cast<DWORD>(name.size());
}

std::u16string AsDllName(std::u16string path) {
    if (path.ends_with(u".so"))
        path.replace(path.size() - 3, 3, u".dll");
    return path;
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) try {
    if (module == nullptr || module == platform::ProgramModule()) {
        return CopyFileName(platform::ProgramFilePath(), fileName, size);
    }
    const auto file = platform::ModuleFile(module);
    if (!file)
        return platform::Fail(ERROR_MOD_NOT_FOUND, 0);
    return CopyFileName(AsDllName(platform::WindowsPath(*file)), fileName, size);
}
EXPORT_GUARD(0)
