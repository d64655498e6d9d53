// The session attached to the machine's console: logind's active session on seat0, or the
// stand-in session that a test put in its place.
#pragma once

#include <sys/types.h>

#include <optional>

#include <windows.h>

namespace platform::sessions {

struct ConsoleSession {
    DWORD id;
    uid_t user;
    bool standIn;  // a test's session: its messages are recorded, not shown
};

std::optional<ConsoleSession> ActiveConsoleSession();

}  // namespace platform::sessions
