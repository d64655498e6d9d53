#include "modules/module_search.h"

#include <array>

#include <platform_extensions.h>
#include <windows.h>

#include "modules/program_file.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

size_t FileNameStart(std::u16string_view name) {
    const size_t separator = name.find_last_of(u"\\/:");
    return separator == std::u16string_view::npos ? 0 : separator + 1;
}

std::optional<fs::path> ExistingFile(std::u16string_view windowsPath) {
    const std::optional<fs::path> host = HostPath(windowsPath);
    std::error_code error;
    if (host && fs::is_regular_file(*host, error))
        return host;
    return std::nullopt;
}

std::u16string SystemDirectory() {
    std::array<WCHAR, MAX_PATH> buffer{};
    const UINT length = GetSystemDirectoryW(buffer.data(), buffer.size());
    return std::u16string(buffer.data(), length < buffer.size() ? length : 0);
}

std::u16string ProgramDirectory() {
    const std::u16string program = ProgramFilePath();
    return program.substr(0, program.find_last_of(u'\\'));
}

std::u16string CurrentDirectory() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? std::u16string() : WindowsPath(current);
}

}  // namespace

std::u16string SharedObjectName(std::u16string_view moduleName) {
    std::u16string name(moduleName);
    if (!name.empty() && name.back() == u'.') {
        name.pop_back();
        return name;
    }
    const size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string::npos || dot < FileNameStart(name))
        return name + u".so";
    if (_wcsicmp(name.c_str() + dot, u".dll") == 0)
        return name.substr(0, dot) + u".so";
    return name;
}

bool NamesDirectory(std::u16string_view moduleName) {
    return FileNameStart(moduleName) != 0;
}

std::optional<fs::path> FindModuleFile(std::u16string_view moduleName) {
    const std::u16string file = SharedObjectName(moduleName);
    if (NamesDirectory(moduleName))
        return ExistingFile(file);
    for (const std::u16string& directory :
         {ProgramDirectory(), SystemDirectory(), CurrentDirectory()}) {
        if (directory.empty())
            continue;
        if (auto found = ExistingFile(directory + u'\\' + file))
            return found;
    }
    return std::nullopt;
}

}  // namespace platform
