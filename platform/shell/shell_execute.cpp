// ShellExecuteW: documents and addresses go to the desktop's opener.
#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "shell/desktop_opener.h"
#include "shell/shell_targets.h"

namespace {

// ShellExecuteW answers with an integer carried in an HINSTANCE: 32 or below is an SE_ERR code,
// and above 32 is success.
HINSTANCE Answer(INT_PTR value) {
    return reinterpret_cast<HINSTANCE>(value);
}

// A null verb, an empty verb or "open" in any case counts as open. Every other verb, such as
// "print" or "runas", gets SE_ERR_NOASSOC.
bool IsOpenVerb(LPCWSTR verb) {
    return !verb || !*verb || _wcsicmp(verb, u"open") == 0;
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR directory, INT) {
    using platform::shell::ShellTarget;
    if (!IsOpenVerb(verb)) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return Answer(SE_ERR_NOASSOC);
    }
    const std::optional<std::string> target = ShellTarget(file, directory);
    if (!target) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return Answer(SE_ERR_FNF);
    }
    if (!platform::shell::OpenOnDesktop(*target)) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return Answer(SE_ERR_NOASSOC);
    }
    // Any value above 32 reads as success to callers.
    return Answer(42);
}
