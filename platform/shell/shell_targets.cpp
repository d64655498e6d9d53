/*
 * Turns ShellExecuteW's file argument into what the desktop's opener receives. A name starting
 * with a scheme passes through unchanged as UTF-8. Any other name is joined to the directory when
 * it is relative, mapped to a host path and made absolute. It is kept only if that path exists.
 */
#include "shell/shell_targets.h"

#include <filesystem>

#include <platform_extensions.h>

namespace fs = std::filesystem;

namespace platform::shell {
namespace {

bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsSchemeCharacter(char16_t c) {
    return IsLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// A drive form ("C:...") or a leading backslash counts as absolute. "read me.txt" with directory
// "C:\Program Files\Cards" becomes "C:\Program Files\Cards\read me.txt".
bool IsAbsolute(std::u16string_view name) {
    return (name.size() >= 2 && name[1] == u':') || name.starts_with(u'\\');
}

}  // namespace

bool IsAddress(std::u16string_view name) {
    const size_t colon = name.find(u':');
    // Requiring colon >= 2 keeps a drive name such as "C:\x.txt" from being read as a one-letter
    // scheme.
    if (colon == std::u16string_view::npos || colon < 2 || !IsLetter(name.front()))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        if (!IsSchemeCharacter(name[i]))
            return false;
    }
    return true;
}

std::optional<std::string> ShellTarget(LPCWSTR file, LPCWSTR directory) {
    if (!file || !*file)
        return std::nullopt;
    const std::u16string_view name = file;
    if (IsAddress(name))
        return Utf16ToUtf8(name);
    std::u16string path(name);
    // Without a directory, a relative name stays relative and fs::absolute resolves it against the
    // process's current directory.
    if (!IsAbsolute(name) && directory && *directory)
        path = std::u16string(directory) + u'\\' + path;
    std::optional<fs::path> host = HostPath(path);
    if (!host)
        return std::nullopt;
    std::error_code error;
    const fs::path whole = fs::absolute(*host, error);
    if (error || !fs::exists(whole, error))
        return std::nullopt;
    return whole.string();
}

}  // namespace platform::shell
