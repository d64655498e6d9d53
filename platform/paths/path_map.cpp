#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "paths/root_directory.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex rootMutex;
fs::path root;  // guarded by rootMutex; empty until first asked
std::atomic<unsigned> rootVersion = 0;

fs::path DefaultRoot() {
    if (const char* setting = std::getenv("PLATFORM_ROOT"); setting != nullptr && *setting) {
        return setting;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data) {
        return fs::path(data) / "winroot";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/tmp") / ".local/share/winroot";
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

char16_t DriveLetter(std::u16string_view path) {
    if (path.size() >= 2 && path[1] == u':') {
        const char16_t letter = towupper(path[0]);
        if (letter >= u'A' && letter <= u'Z')
            return letter;
    }
    return 0;
}

// Splits the path into components, applying "." and ".." without leaving the base.
std::vector<std::u16string> Components(std::u16string_view path) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::u16string_view part = path.substr(start, end - start);
        if (part == u"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (towupper(a[i]) != towupper(b[i]))
            return false;
    }
    return true;
}

// The entry of `dir` named `name`: exactly, else ignoring case, else the name as given.
fs::path ResolveEntry(const fs::path& dir, const std::u16string& name) {
    const std::string utf8 = Utf16ToUtf8(name);
    std::error_code error;
    if (fs::exists(dir / utf8, error))
        return dir / utf8;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string found = entry.path().filename().string();
        if (SameIgnoringCase(Utf8ToUtf16(found), name))
            return dir / found;
    }
    return dir / utf8;
}

fs::path DriveBase(char16_t letter) {
    if (letter == u'Z')
        return "/";
    return RootDirectory() / std::string(1, static_cast<char>(letter - u'A' + 'a'));
}

}  // namespace

fs::path RootDirectory() {
    std::lock_guard lock(rootMutex);
    if (root.empty())
        root = DefaultRoot();
    return root;
}

void SetRootDirectory(const fs::path& newRoot) {
    std::lock_guard lock(rootMutex);
    root = newRoot;
    setenv("PLATFORM_ROOT", newRoot.c_str(), 1);
    ++rootVersion;
}

unsigned RootDirectoryVersion() {
    return rootVersion;
}

std::optional<fs::path> HostPath(std::u16string_view path) {
    if (path.starts_with(u"\\\\?\\"))
        path.remove_prefix(4);
    if (path.empty() || (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))) {
        return std::nullopt;
    }
    fs::path base;
    if (const char16_t letter = DriveLetter(path); letter != 0) {
        base = DriveBase(letter);
        path.remove_prefix(2);
    } else if (IsSeparator(path[0])) {
        base = DriveBase(u'C');
    } else {
        std::error_code error;
        base = fs::current_path(error);
        if (error)
            return std::nullopt;
    }
    fs::path result = base;
    for (const auto& part : Components(path))
        result = ResolveEntry(result, part);
    return result;
}

std::u16string WindowsPath(const fs::path& hostPath) {
    const fs::path absolute = fs::absolute(hostPath).lexically_normal();
    const fs::path relative = absolute.lexically_relative(RootDirectory());
    std::u16string drive = u"Z:";
    fs::path rest = absolute.relative_path();
    if (!relative.empty() && *relative.begin() != "..") {
        const std::string first = relative.begin()->string();
        if (first.size() == 1 && first[0] >= 'a' && first[0] <= 'y') {
            drive = std::u16string{static_cast<char16_t>(first[0] - 'a' + 'A'), u':'};
            rest = relative.lexically_relative(first);
            if (rest == ".")
                rest.clear();
        }
    }
    std::u16string out = drive;
    for (const auto& part : rest) {
        out += u'\\';
        out += Utf8ToUtf16(part.string());
    }
    return out.size() == 2 ? out + u'\\' : out;
}

}  // namespace platform
