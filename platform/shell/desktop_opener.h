// The desktop's opener (xdg-open): it opens a file or an address with the application the
// user chose for it. Started as an argument vector, never through a shell.
#pragma once

#include <string>

namespace platform::shell {

// Starts the opener on `target` (a host path or an address) without waiting for it; false
// when it cannot start. Tests put a recorder in its place (platform_test_controls.h).
bool OpenOnDesktop(const std::string& target);

}  // namespace platform::shell
