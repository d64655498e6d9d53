#include "driver_files.h"

#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

namespace fs = std::filesystem;

namespace tools {
namespace {

std::optional<fs::path> BuiltModulesDirectory() {
    HMODULE platformLibrary = nullptr;
    WCHAR file[MAX_PATH];
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&GetLastError), &platformLibrary) ||
        GetModuleFileNameW(platformLibrary, file, MAX_PATH) == 0) {
        return std::nullopt;
    }
    const auto path = platform::HostPath(file);
    return path ? std::optional(path->parent_path()) : std::nullopt;
}

std::optional<fs::path> DriverDirectory() {
    WCHAR directory[MAX_PATH];
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory),
                                    sizeof(directory), &needed)) {
        return std::nullopt;
    }
    return platform::HostPath(std::u16string(directory) + u"\\3");
}

// The built file of a driver file: a data file under its own name, a module "x.dll" as the
// shared object "x.so".
fs::path BuiltFile(const fs::path& built, const std::u16string& driverFile) {
    std::string name = platform::Utf16ToUtf8(driverFile);
    if (fs::is_regular_file(built / name))
        return built / name;
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0)
        name.replace(name.size() - 4, 4, ".so");
    return built / name;
}

// Writes a new file and renames it over the old one, so a copy that a process has loaded
// keeps its contents. Every user's programs (and the spooler service) load it, so all may read
// it whatever the installer's umask.
bool CopyReplacing(const fs::path& from, const fs::path& to, std::error_code& error) {
    const fs::path temporary = to.string() + ".new-" + std::to_string(getpid());
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
    if (!error) {
        fs::permissions(temporary,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        error);
    }
    if (!error)
        fs::rename(temporary, to, error);
    if (error)
        fs::remove(temporary);
    return !error;
}

BOOL Fail(const fs::path& file, DWORD failure, const std::string& reason) {
    OutputDebugStringW(
        (u"InstallDriverFiles: " + platform::Utf8ToUtf16(file.string() + ": " + reason + "\n"))
            .c_str());
    return platform::Fail(failure);
}

}  // namespace

std::vector<std::u16string> PackageDriverFiles() {
    std::vector<std::u16string> files = {u"cvau.dll", u"cvaui.dll"};
    for (const char16_t* code :
         {u"tur", u"deu", u"ita", u"plk", u"dan", u"chs", u"rus", u"kor", u"spa", u"ara", u"cht",
          u"rom", u"usa", u"por", u"jpn", u"eng", u"fra"})
        files.push_back(u"cvam" + std::u16string(code) + u".dll");
    for (const char16_t* table :
         {u"CVAIRX.dll", u"CVAIRY.dll", u"CVAIEX.dll", u"CVAIEY.dll", u"CVAIOX.dll"})
        files.push_back(table);
    return files;
}

BOOL InstallDriverFiles(const std::vector<std::u16string>& modules) {
    if (modules.empty())
        return TRUE;
    const std::optional<fs::path> built = BuiltModulesDirectory();
    const std::optional<fs::path> target = DriverDirectory();
    if (!built || !target)
        return platform::Fail(ERROR_PATH_NOT_FOUND);
    std::error_code error;
    fs::create_directories(*target, error);
    if (error)
        return Fail(*target, ERROR_WRITE_FAULT, error.message());
    for (const std::u16string& module : modules) {
        const fs::path file = BuiltFile(*built, module);
        if (!fs::is_regular_file(file))
            return Fail(file, ERROR_FILE_NOT_FOUND, "not built");
        if (!CopyReplacing(file, *target / file.filename(), error))
            return Fail(file, ERROR_WRITE_FAULT, error.message());
    }
    return TRUE;
}

}  // namespace tools
