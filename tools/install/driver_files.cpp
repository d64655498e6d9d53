#include "driver_files.h"

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "base/unicode.h"
#include "modules/loaded_objects.h"
#include "paths/path_map.h"
#include "spooler/printer_store.h"

namespace fs = std::filesystem;

namespace tools {
namespace {

std::optional<fs::path> BuiltModulesDirectory() {
    const auto platformLibrary = platform::ModuleFile(
        platform::ModuleContaining(reinterpret_cast<const void*>(&GetLastError)));
    if (!platformLibrary) return std::nullopt;
    return platformLibrary->parent_path();
}

bool IsPackageModule(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return entry.is_regular_file() && entry.path().extension() == ".so" && !name.starts_with("lib");
}

// Writes a new file and renames it over the old one, so a copy that a process has loaded
// keeps its contents.
bool CopyReplacing(const fs::path& from, const fs::path& to, std::error_code& error) {
    const fs::path temporary = to.string() + ".new-" + std::to_string(getpid());
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(temporary, to, error);
    if (error) fs::remove(temporary);
    return !error;
}

BOOL Fail(const fs::path& file, const std::error_code& error) {
    OutputDebugStringW((u"InstallDriverFiles: " + platform::Utf8ToUtf16(file.string()) + u": " +
                        platform::Utf8ToUtf16(error.message()) + u"\n")
                           .c_str());
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
}

}  // namespace

BOOL InstallDriverFiles() {
    const std::optional<fs::path> built = BuiltModulesDirectory();
    const std::optional<fs::path> target = platform::HostPath(platform::spooler::DriverDirectory());
    if (!built || !target) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::error_code error;
    fs::create_directories(*target, error);
    if (error) return Fail(*target, error);
    for (const auto& entry : fs::directory_iterator(*built, error)) {
        if (IsPackageModule(entry) &&
            !CopyReplacing(entry.path(), *target / entry.path().filename(), error)) {
            return Fail(entry.path(), error);
        }
    }
    return error ? Fail(*built, error) : TRUE;
}

}  // namespace tools
