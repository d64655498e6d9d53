// What the shell hands the desktop's opener for a Windows file name or an address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace platform::shell {

// An address ("https://...", "mailto:...") as it stands; a Windows path, relative to
// `directory` (else the current directory), as the host path of an existing file or folder.
// Nothing for a missing file or a name that maps nowhere.
std::optional<std::string> ShellTarget(LPCWSTR file, LPCWSTR directory);

// True for an address: a scheme of two or more letters, digits, "+", "-" or "." before ":".
bool IsAddress(std::u16string_view name);

}  // namespace platform::shell
