#include "modules/module_search.h"

#include <dlfcn.h>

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

// The system's own libraries (the common dialogs ...) are the layer's stand-ins, installed in
// the folder "system" beside the layer's shared object.
std::optional<fs::path> SystemStandIn(const std::u16string& file) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FindModuleFile), &info) == 0 || !info.dli_fname)
        return std::nullopt;
    const fs::path candidate =
        fs::path(info.dli_fname).parent_path() / "system" / Utf16ToUtf8(file);
    std::error_code error;
    if (fs::is_regular_file(candidate, error))
        return candidate;
    return std::nullopt;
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
    const std::u16string system = SystemDirectory();
    for (const std::u16string& directory : {ProgramDirectory(), system, CurrentDirectory()}) {
        if (directory.empty())
            continue;
        if (auto found = ExistingFile(directory + u'\\' + file))
            return found;
        if (directory == system) {
            if (auto found = SystemStandIn(file))
                return found;
        }
    }
    return std::nullopt;
}

}  // namespace platform
