#include "sessions/console_session.h"

#include <systemd/sd-login.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string_view>

#include <platform_extensions.h>
#include <platform_test_controls.h>

namespace platform::sessions {
namespace {

constexpr DWORD kStandInSessionId = 1;

std::mutex standInMutex;
std::optional<ConsoleSession> standIn;

// logind names sessions by their audit number ("3") or, without one, by a text ("c1"); a
// number is kept, a text becomes a stable number above the audit range.
DWORD SessionNumber(std::string_view name) {
    DWORD number = 0;
    bool digits = !name.empty();
    for (char c : name) {
        digits = digits && c >= '0' && c <= '9';
        number = number * 10 + static_cast<DWORD>(c - '0');
    }
    if (digits && number != 0xFFFFFFFF) {
        return number;
    }
    DWORD hash = 2166136261u;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash | 0x80000000u;
}

std::optional<ConsoleSession> LogindConsoleSession() {
    char* session = nullptr;
    uid_t user = 0;
    if (sd_seat_get_active("seat0", &session, &user) < 0 || session == nullptr) {
        return std::nullopt;
    }
    const ConsoleSession active{SessionNumber(session), user, false};
    std::free(session);
    return active;
}

}  // namespace

std::optional<ConsoleSession> ActiveConsoleSession() {
    {
        std::lock_guard lock(standInMutex);
        if (standIn) {
            return standIn;
        }
    }
    return LogindConsoleSession();
}

DWORD UseStandInConsoleSession() {
    std::lock_guard lock(standInMutex);
    standIn = ConsoleSession{kStandInSessionId, getuid(), true};
    return kStandInSessionId;
}

}  // namespace platform::sessions

DWORD WTSGetActiveConsoleSessionId() try {
    const auto session = platform::sessions::ActiveConsoleSession();
    return session ? session->id : 0xFFFFFFFF;
}
EXPORT_GUARD(0xFFFFFFFF)
